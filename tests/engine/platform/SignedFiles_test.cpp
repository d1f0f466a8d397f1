/*
 * Checks that a detached signature passes only for the exact bytes and the trusted key, that
 * malformed keys are refused, and where the signature's address lies. SignedFiles::check returns
 * an empty string for a pass and a non-empty one for a failure. The trusted key is static state:
 * forget clears it and trustHere sets it from a test signer.
 */
#include "engine/platform/SignedFiles.h"

#include <gtest/gtest.h>

#include "support/TestSigner.h"

namespace {

using te::SignedFiles;

TEST(SignedFiles, OnlyTheTrustedKeysSignatureOfTheExactBytesPasses) {
    te::testing::TestSigner team, stranger;
    const std::string file = R"({"MIN_CUBE_MAGNETISM": 8})";
    const std::string good = team.sign(file);

    // A key trusted by an earlier test would make the next check pass, so it is cleared first.
    SignedFiles::forget();
    EXPECT_NE(SignedFiles::check(file, good), "") << "nothing trusted, nothing passes";
    team.trustHere();

    struct Case {
        const char* what;
        std::string content, signature;
        bool passes;
    };
    std::string oneByte = file;
    // The byte before the closing brace is the digit 8, so the value becomes 9 and the length
    // stays the same.
    oneByte[oneByte.size() - 2] = '9';
    const Case cases[] = {
        {"the signed file", file, good, true},
        {"with comment lines and blanks around", file, "# sig\n  " + good.substr(0, good.size() - 1) + " \r\n", true},
        {"one byte changed", oneByte, good, false},
        {"a byte added", file + "\n", good, false},
        {"signed by another key", file, stranger.sign(file), false},
        {"an empty signature file", file, "", false},
        {"not base64", file, "this is not a signature\n", false},
        {"a signature cut short", file, good.substr(0, 40), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SignedFiles::check(c.content, c.signature).empty(), c.passes);
    }
}

TEST(SignedFiles, KeysThatAreNotKeysAreRefusedAndTheTrustedOneStays) {
    te::testing::TestSigner team;
    team.trustHere();
    std::string error;
    for (const char* bad : {"", "abc", "# only a comment\n", "AAAA"}) {
        EXPECT_FALSE(SignedFiles::trust(bad, &error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    // The signature still verifies after four refused keys, so a failed trust leaves the earlier
    // key in place.
    EXPECT_EQ(SignedFiles::check("x", team.sign("x")), "");
    EXPECT_FALSE(SignedFiles::sign("x", team.publicKey(), &error)) << "a public key signs nothing";
}

// The .sig suffix ends the path, so a query or fragment after it is kept unchanged.
TEST(SignedFiles, TheSignatureSitsBesideTheFileBeforeAnyQuery) {
    EXPECT_EQ(SignedFiles::signatureAddress("http://h/tuning.json"), "http://h/tuning.json.sig");
    EXPECT_EQ(SignedFiles::signatureAddress("http://h/t.json?v=3"), "http://h/t.json.sig?v=3");
    EXPECT_EQ(SignedFiles::signatureAddress("https://h/a#x"), "https://h/a.sig#x");
}

}  // namespace
