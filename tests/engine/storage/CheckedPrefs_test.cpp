/*
 * Checks that a value stored through CheckedPrefs is returned only while the check entry beside it
 * still fits. CheckedPrefs writes both entries into PlayerPrefs, so the tests change either one
 * directly through PlayerPrefs and read back through CheckedPrefs. Keys have to be installed
 * before a set or a read can succeed. Both classes keep static state, which the fixture empties
 * before and after each test.
 */
#include "engine/storage/CheckedPrefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/TempDir.h"

using te::CheckedPrefs;
using te::PlayerPrefs;

namespace {

// Each of the five keys is exactly eight characters long, the length installKeys accepts.
const std::array<std::string, 5> kKeys = {"k1k1k1k1", "k2k2k2k2", "k3k3k3k3", "k4k4k4k4", "k5k5k5k5"};

class CheckedPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Closing comes first, so that deleteAll empties only the map in memory and does not touch
        // an open store.
        PlayerPrefs::close();
        PlayerPrefs::deleteAll();
        CheckedPrefs::clearKeys();
        ASSERT_TRUE(CheckedPrefs::installKeys(kKeys));
    }
    void TearDown() override {
        PlayerPrefs::close();
        PlayerPrefs::deleteAll();
        CheckedPrefs::clearKeys();
    }
};

TEST_F(CheckedPrefsTest, ValuesRoundTripStoredPlainlyBesideTheirCheck) {
    te::testing::TempDir dir;
    ASSERT_TRUE(PlayerPrefs::open(dir.str()).ok);
    CheckedPrefs::setInt("LastUnlockedLevel", 17);
    CheckedPrefs::setInt("negative", std::numeric_limits<int>::min());
    CheckedPrefs::setFloat("ab", 0.75f);
    CheckedPrefs::setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    // The length is given because the text holds a zero byte, where a plain literal would end.
    CheckedPrefs::setString("text", std::string("a\0b", 3));
    CheckedPrefs::setString("empty", "");
    // The value itself stays readable through the plain map; the check sits beside it.
    EXPECT_EQ(PlayerPrefs::getInt("LastUnlockedLevel"), 17);
    // The check is text of 64 characters, stored under the value's key with the suffix added.
    EXPECT_EQ(
        PlayerPrefs::getString(std::string("LastUnlockedLevel") + std::string(CheckedPrefs::kCheckSuffix))
            .size(),
        64u);

    PlayerPrefs::close();  // through the database and back
    ASSERT_TRUE(PlayerPrefs::open(dir.str()).ok);
    EXPECT_EQ(CheckedPrefs::getInt("LastUnlockedLevel", 0), 17);
    EXPECT_EQ(CheckedPrefs::getInt("negative", 0), std::numeric_limits<int>::min());
    EXPECT_EQ(CheckedPrefs::getFloat("ab", 0), 0.75f);
    // NaN does not equal itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(CheckedPrefs::getFloat("nan", 0)));
    EXPECT_EQ(CheckedPrefs::getString("text", "d"), std::string("a\0b", 3));
    // The default is not empty, so this tells a stored empty string from a missing one.
    EXPECT_EQ(CheckedPrefs::getString("empty", "d"), "");
    EXPECT_EQ(CheckedPrefs::getInt("missing", 5), 5);
}

// Gives the key under which the check for this key is stored.
std::string chk(const std::string& key) {
    return key + std::string(CheckedPrefs::kCheckSuffix);
}

// Each case tampers with a stored pair ("level" = 12, "name" = "abc") in one way; every checked
// read of the tampered key must then give the caller's default.
struct Tamper {
    const char* name;
    // Runs after a valid pair has been written and read once, and makes the one change.
    std::function<void()> apply;
    // True when each read it tries returns the default. The defaults -1 and "d" differ from the
    // stored values, so a value that slipped through would be noticed.
    std::function<bool()> readsDefault;
};

TEST_F(CheckedPrefsTest, AnyTamperingReadsAsTheDefaultSilentlyAndTheNextSetRepairs) {
    const Tamper cases[] = {
        {"value edited", [] { PlayerPrefs::setInt("level", 99); },
         [] { return CheckedPrefs::getInt("level", -1) == -1; }},
        {"check removed", [] { PlayerPrefs::deleteKey(chk("level")); },
         [] { return CheckedPrefs::getInt("level", -1) == -1; }},
        {"check edited", [] { PlayerPrefs::setString(chk("level"), std::string(64, '0')); },
         [] { return CheckedPrefs::getInt("level", -1) == -1; }},
        {"check copied from another key with the same value",
         [] {
             // Value and check are both genuine and agree on 99, but the check was made for
             // "other". It must fail for "level", so a check has to depend on the key's name too.
             CheckedPrefs::setInt("other", 99);
             PlayerPrefs::setInt("level", 99);
             PlayerPrefs::setString(chk("level"), PlayerPrefs::getString(chk("other")));
         },
         [] { return CheckedPrefs::getInt("level", -1) == -1; }},
        {"same bits stored as a float", [] { PlayerPrefs::setFloat("level", 12.0f); },
         [] { return CheckedPrefs::getInt("level", -1) == -1 && CheckedPrefs::getFloat("level", -1) == -1; }},
        {"read with another type", [] {},
         [] {
             // Nothing was changed here: the stored integer 12 is simply asked for as a float and
             // as text.
             return CheckedPrefs::getFloat("level", -1) == -1 && CheckedPrefs::getString("level", "d") == "d";
         }},
        {"text edited", [] { PlayerPrefs::setString("name", "abd"); },
         [] { return CheckedPrefs::getString("name", "d") == "d"; }},
        {"other check keys installed",
         [] {
             auto other = kKeys;
             // A single character of the fifth key differs, which must be enough to reject checks
             // made with the first set.
             other[4] = "k5k5k5k6";
             // A failed assertion leaves only this lambda; the loop below would still go on with
             // its reads.
             ASSERT_TRUE(CheckedPrefs::installKeys(other));
         },
         [] {
             return CheckedPrefs::getInt("level", -1) == -1 && CheckedPrefs::getString("name", "d") == "d";
         }},
        {"no check keys", [] { CheckedPrefs::clearKeys(); },
         [] {
             // Without keys a check cannot be verified, so even untouched pairs read as the
             // default.
             return CheckedPrefs::getInt("level", -1) == -1 && CheckedPrefs::getString("name", "d") == "d";
         }},
    };
    for (const Tamper& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::deleteAll();
        // Needed in every round, because two of the cases replace or clear the keys.
        ASSERT_TRUE(CheckedPrefs::installKeys(kKeys));
        CheckedPrefs::setInt("level", 12);
        CheckedPrefs::setString("name", "abc");
        ASSERT_EQ(CheckedPrefs::getInt("level", -1), 12);
        c.apply();
        // Counted after the change, since cases differ: the four entries become three when a check
        // is removed and six when "other" is added with its own. The failed reads must then leave
        // the number alone.
        const auto before = PlayerPrefs::entries().size();
        {
            // Captures only the reads, so messages from the setup or the repair do not count.
            te::LogCapture log;
            EXPECT_TRUE(c.readsDefault());
            EXPECT_TRUE(log.lines().empty());
        }
        EXPECT_EQ(PlayerPrefs::entries().size(), before);  // nothing reset
        // The next set writes a valid pair again.
        ASSERT_TRUE(CheckedPrefs::installKeys(kKeys));
        CheckedPrefs::setInt("level", 13);
        CheckedPrefs::setString("name", "xyz");
        EXPECT_EQ(CheckedPrefs::getInt("level", -1), 13);
        EXPECT_EQ(CheckedPrefs::getString("name", "d"), "xyz");
    }
}

TEST_F(CheckedPrefsTest, BadKeysAreRefusedAndSetsWithoutKeysStoreNothing) {
    // Stored under good keys, as a probe for which keys are in force later on.
    CheckedPrefs::setInt("level", 3);
    // Five characters in the third key here and nine in the last key below: one wrong length among
    // five refuses the whole set.
    const std::array<std::string, 5> tooShort = {"k1k1k1k1", "k2k2k2k2", "short", "k4k4k4k4", "k5k5k5k5"};
    const std::array<std::string, 5> tooLong = {"k1k1k1k1", "k2k2k2k2", "k3k3k3k3", "k4k4k4k4", "k5k5k5k5x"};
    for (const auto& bad : {tooShort, tooLong}) {
        te::LogCapture log;
        EXPECT_FALSE(CheckedPrefs::installKeys(bad));
        EXPECT_FALSE(log.lines().empty());
        // This read succeeds only if the refused set replaced none of the earlier keys.
        EXPECT_EQ(CheckedPrefs::getInt("level", -1), 3);  // the keys in force stay
    }

    CheckedPrefs::clearKeys();
    te::LogCapture log;
    CheckedPrefs::setInt("fresh", 1);
    // Neither storing the value without a check nor failing silently is accepted: the entry stays
    // absent and the log must name installKeys.
    EXPECT_FALSE(PlayerPrefs::hasKey("fresh"));
    EXPECT_TRUE(log.contains("installKeys"));
}

}  // namespace
