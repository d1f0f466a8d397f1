#pragma once
// A key pair of the test's own, for the downloads the game checks: it signs fixtures the way
// `tessera sign` does and makes the game trust its key (in this process, or in an assets copy that a
// game binary is started with). The shipped key's secret half is the team's and not at hand.
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/platform/SignedFiles.h"

namespace te::testing {

class TestSigner {
public:
    TestSigner() : m_pair(SignedFiles::newKeyPair()) {}

    /// Makes this process check downloads against this key.
    void trustHere() const {
        std::string error;
        if (!SignedFiles::trust(m_pair.publicKey, &error)) throw std::runtime_error(error);
    }
    /// Makes a game started with `--assets assetsDir` check downloads against this key.
    void trustIn(const std::filesystem::path& assetsDir) const {
        std::ofstream(assetsDir / "data" / "signing.json", std::ios::binary | std::ios::trunc)
            << "{\"publicKey\": \"" << m_pair.publicKey << "\"}\n";
    }
    /// The signature file's text for `content`.
    std::string sign(std::string_view content) const {
        std::string error;
        auto sig = SignedFiles::sign(content, m_pair.secretKey, &error);
        if (!sig) throw std::runtime_error(error);
        return *sig;
    }
    const std::string& publicKey() const { return m_pair.publicKey; }

private:
    SignedFiles::KeyPair m_pair;
};

}  // namespace te::testing
