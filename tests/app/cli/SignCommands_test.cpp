// `tessera sign`: the team's key pair and the signatures the game checks its downloads against.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/RunTessera.h"
#include "engine/core/FileBytes.h"
#include "engine/platform/SignedFiles.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using app_test::CommandRun;
using app_test::runTessera;

// The steps build on each other: the key made first signs the file, and the public half written
// beside it is what the check at the end trusts.
TEST(SignCommands, ANewKeyPairSignsFilesTheGameThenTrusts) {
    te::testing::TempDir dir;
    const std::string key = (dir / "team.key").string();
    CommandRun made = runTessera({"sign", "--new-key", key});
    ASSERT_EQ(made.code, 0) << made.err;
    struct stat st {};
    ASSERT_EQ(::stat(key.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds, leaving just the permissions to
    // compare.
    EXPECT_EQ(st.st_mode & 0777, 0600) << "the secret key is its owner's only";
    CommandRun again = runTessera({"sign", "--new-key", key});
    EXPECT_EQ(again.code, 1);
    EXPECT_NE(again.err.find("a key is never replaced"), std::string::npos) << again.err;

    const std::string file = (dir / "tuning.json").string();
    std::ofstream(file) << R"({"MIN_CUBE_MAGNETISM": 8})";
    CommandRun signedRun = runTessera({"sign", "--key", key, file});
    ASSERT_EQ(signedRun.code, 0) << signedRun.err;
    // Standard output holds nothing but the signature's path, so a script can take it as it is.
    EXPECT_EQ(signedRun.out, file + ".sig\n");

    std::string error;
    const auto pub = nlohmann::json::parse(*te::readFileBytes(key + ".pub.json"));
    // trust() has to come before check(), which answers with an empty string when the signature
    // holds.
    ASSERT_TRUE(te::SignedFiles::trust(pub.at("publicKey").get<std::string>(), &error)) << error;
    EXPECT_EQ(te::SignedFiles::check(*te::readFileBytes(file), *te::readFileBytes(file + ".sig")), "");

    // The public file is readable JSON beside the secret key, so passing it by mistake must give
    // its own message.
    CommandRun withPublic = runTessera({"sign", "--key", key + ".pub.json", file});
    EXPECT_EQ(withPublic.code, 105);
    EXPECT_NE(withPublic.err.find("not an Ed25519 secret key"), std::string::npos) << withPublic.err;
}

TEST(SignCommands, TheSecretKeyIsNeverMadeInsideTheProject) {
    const fs::path inside = fs::path(TESSERA_SOURCE_DIR) / "assets" / "data" / "team.key";
    CommandRun r = runTessera({"sign", "--new-key", inside.string()});
    EXPECT_EQ(r.code, 105);
    EXPECT_NE(r.err.find("is inside the project"), std::string::npos) << r.err;
    // This path is in the real source tree, not a temporary folder, so a key made here would stay
    // behind after the test.
    EXPECT_FALSE(fs::exists(inside));
}

}  // namespace
