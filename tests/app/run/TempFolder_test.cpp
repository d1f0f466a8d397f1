/*
 * Checks that two folders made from one name get different paths and that both are gone after
 * their scope ends.
 */
#include "app/run/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

TEST(TempFolder, EachIsNewAndGoesWithWhatItHolds) {
    fs::path kept, other;
    {
        const tessera::TempFolder a("tessera-test"), b("tessera-test");
        ASSERT_FALSE(a.path().empty());
        EXPECT_NE(a.path(), b.path());
        EXPECT_TRUE(fs::is_directory(a.path()));
        fs::create_directories(a.path() / "sub");
        // The temporary stream closes at the semicolon, before the folder is removed.
        std::ofstream(a.path() / "sub" / "file") << "x";
        kept = a.path();
        other = b.path();
    }
    EXPECT_FALSE(fs::exists(kept));
    EXPECT_FALSE(fs::exists(other));
}
