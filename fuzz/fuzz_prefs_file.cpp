// Any bytes in the stored-settings file: open() must neither crash nor refuse to start; it loads
// the store or moves the file aside and starts fresh, and the store then works.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/PlayerPrefs.h"

namespace {

const std::filesystem::path& folder() {
    static std::filesystem::path dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tessera-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) abort();
        return std::filesystem::path(tmpl);
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto& dir = folder();
    for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove(e.path());
    {
        std::ofstream out(dir / te::PlayerPrefs::kFileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    auto r = te::PlayerPrefs::open(dir.string());
    if (!r.ok) abort();
    for (const auto& e : te::PlayerPrefs::entries()) (void)te::PlayerPrefs::getString(e.key);
    te::PlayerPrefs::setInt("fuzz", 1);
    if (!te::PlayerPrefs::save()) abort();
    te::PlayerPrefs::close();
    return 0;
}
