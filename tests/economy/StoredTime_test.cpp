#include "economy/StoredTime.h"

#include <gtest/gtest.h>

#include "EconomyFixture.h"

using namespace tessera;

TEST(StoredTime, RoundTripsAsANegativeTickString) {
    economy_test::ClockAndStore env;
    for (int64_t ms : {int64_t{0}, economy_test::kStart, int64_t{-62135596800000}, int64_t{253402300799999}}) {
        SCOPED_TRACE(ms);
        const std::string s = StoredTime::ToBinaryString(ms);
        EXPECT_EQ(s.front(), '-');  // the local-time flag is the top bit
        EXPECT_EQ(StoredTime::Parse(s), ms);
    }
    // The ticks of 1970-01-01 with the local flag, as the platform's date-time writes them.
    EXPECT_EQ(StoredTime::ToBinaryString(0), "-8602016068854775808");
    // A UTC-kind value (flag bits 01) reads as the same instant.
    EXPECT_EQ(StoredTime::Parse(std::to_string(StoredTime::kUnixEpochTicks | 0x4000000000000000LL)), 0);
}

TEST(StoredTime, DamagedTextsCountAsMissing) {
    economy_test::ClockAndStore env;
    for (const char* bad : {"", " ", "abc", "-86020160688547758O8", "12 34", "1e9", "99999999999999999999",
                            "-8602016068854775808x", "+", "0x10", "9223372036854775807"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(StoredTime::Parse(bad));
        te::PlayerPrefs::setString("t", bad);
        EXPECT_FALSE(StoredTime::Read("t"));
    }
    te::PlayerPrefs::setInt("t", 5);  // another type under the key
    EXPECT_FALSE(StoredTime::Read("t"));
    EXPECT_FALSE(StoredTime::Read("missing"));
    StoredTime::Write("t", economy_test::kStart);
    EXPECT_EQ(StoredTime::Read("t"), economy_test::kStart);
}
