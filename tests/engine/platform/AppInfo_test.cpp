/*
 * Checks how te::AppInfo turns locales into language names, how pinned answers override the
 * device's own, how links are logged in record-only mode, and how reachability is recorded and
 * replayed. Pins, the link log and te::OutsideRecorder are static state shared by all tests in the
 * process, so a test that pins a value unpins it with std::nullopt at its end.
 */
#include "engine/platform/AppInfo.h"

#include <gtest/gtest.h>

#include "engine/platform/OutsideRecorder.h"

namespace {

TEST(AppInfo, MapsLocalesToLanguageNames) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // Separators may be an underscore or a hyphen, and a charset or @ suffix is ignored. Chinese
    // depends on region or script: zh_CN is simplified, zh_TW and zh-Hant-HK are traditional.
    for (const Case& c :
         {Case{"en_US.UTF-8", "English"}, Case{"ru_RU", "Russian"}, Case{"ko", "Korean"},
          Case{"ja_JP.UTF-8", "Japanese"}, Case{"es-MX", "Spanish"}, Case{"de_AT@euro", "German"},
          Case{"zh_CN.UTF-8", "ChineseSimplified"}, Case{"zh_TW", "ChineseTraditional"},
          Case{"zh-Hant-HK", "ChineseTraditional"}, Case{"xx_YY", "Unknown"}}) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(te::AppInfo::languageFromLocale(c.locale), c.language);
    }
}

TEST(AppInfo, PinnedLocaleAndReachabilityWinAndTheCLocaleIsUnknown) {
    te::AppInfo::pinLocale("de_DE.UTF-8");
    EXPECT_EQ(te::AppInfo::languageCode(), "de");
    EXPECT_EQ(te::AppInfo::language(), "German");
    te::AppInfo::pinLocale("C");
    EXPECT_EQ(te::AppInfo::languageCode(), "");
    EXPECT_EQ(te::AppInfo::language(), "Unknown");
    te::AppInfo::pinLocale(std::nullopt);

    te::AppInfo::pinReachable(false);
    EXPECT_FALSE(te::AppInfo::isReachable());
    te::AppInfo::pinReachable(std::nullopt);
}

TEST(AppInfo, LinksAreRecordedAndNotOpenedInRecordOnlyMode) {
    te::AppInfo::setRecordOnly(true);
    te::AppInfo::clearOpenedURLs();
    te::AppInfo::openURL("mailto:support@example.com?subject=Hi");
    EXPECT_EQ(te::AppInfo::openedURLs(), std::vector<std::string>{"mailto:support@example.com?subject=Hi"});
    te::AppInfo::clearOpenedURLs();
}

TEST(AppInfo, ReachabilityIsRecordedAndAReplayAnswersFromTheRecording) {
    std::vector<nlohmann::json> seen;
    te::OutsideRecorder::startRecording([&](std::string_view channel, const nlohmann::json& v) {
        if (channel == "reachable") seen.push_back(v);
    });
    te::AppInfo::pinReachable(false);
    EXPECT_FALSE(te::AppInfo::isReachable());
    te::AppInfo::pinReachable(true);
    EXPECT_TRUE(te::AppInfo::isReachable());
    te::OutsideRecorder::stop();
    // Each isReachable call reports one value while recording, so seen holds false, then true.
    ASSERT_EQ(seen.size(), 2u);

    te::OutsideRecorder::startReplay();
    // Fed values come back in the order they were fed. The first answer proves the replay wins,
    // because it is false while the pin says true.
    for (auto& v : seen) te::OutsideRecorder::feed("reachable", v);
    te::AppInfo::pinReachable(true);  // the device now says otherwise; the recording wins
    EXPECT_FALSE(te::AppInfo::isReachable());
    EXPECT_TRUE(te::AppInfo::isReachable());
    te::OutsideRecorder::stop();
    te::AppInfo::pinReachable(std::nullopt);
}

}  // namespace
