/*
 * Builds an assets folder whose data/ holds real copies while its other entries are links to the
 * shipped ones. replace() reads a data file, swaps one piece of text and hands the result to
 * write().
 */
#include "support/game/AssetsCopy.h"

#include <gtest/gtest.h>

#include "engine/core/FileBytes.h"
#include "support/game/GameFiles.h"

namespace fs = std::filesystem;

namespace te::testing {

AssetsCopy::AssetsCopy(fs::path dir) : m_dir(std::move(dir)) {
    const fs::path shipped = shippedAssets();
    fs::create_directories(m_dir / "data");
    // A linked data/ would let write() reach the shipped files, so that folder is left to the
    // copying loop.
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().filename() != "data")
            fs::create_directory_symlink(entry.path(), m_dir / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(shipped / "data"))
        fs::copy(entry.path(), m_dir / "data" / entry.path().filename(), fs::copy_options::recursive);
}

void AssetsCopy::replace(const std::string& file, const std::string& from, const std::string& to) const {
    std::string text = te::readFileBytes(data(file)).value_or("");
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << data(file) << " no longer holds " << from;
    // EXPECT_NE records the failure but does not stop, and replacing at npos would throw.
    if (at == std::string::npos) return;
    text.replace(at, from.size(), to);
    write(file, text);
}

void AssetsCopy::write(const std::string& file, const std::string& text) const {
    EXPECT_TRUE(static_cast<bool>(te::writeFileAtomically(data(file), text))) << data(file);
}

}  // namespace te::testing
