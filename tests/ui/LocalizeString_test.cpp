/*
 * Checks which text a label shows for a given device locale. Each case pins a locale, wakes a
 * fresh label with a few translations filled in, and compares both the text and the language the
 * component settled on.
 */
#include "ui/LocalizeString.h"

#include <gtest/gtest.h>

#include "engine/core/SceneRunner.h"
#include "engine/platform/AppInfo.h"
#include "engine/ui/Text.h"

using namespace tessera;

namespace {

TEST(LocalizeString, TheDeviceLanguagePicksTheTextAndOtherwiseTheLabelStaysAsAuthored) {
    struct Case {
        const char* locale;
        const char* shown;
        CURRENT_LANGUAGE language;
    };
    for (const Case c : {Case{"de_DE.UTF-8", "WEITER", CURRENT_LANGUAGE::GERMANY},
                         Case{"ja_JP.UTF-8", "次へ", CURRENT_LANGUAGE::JAPAN},
                         Case{"zh_TW.UTF-8", "下一關", CURRENT_LANGUAGE::CHINESE_TRADITIONAL},
                         Case{"fr_FR.UTF-8", "AUTHORED", CURRENT_LANGUAGE::SPAIN},  // not ours: as authored
                         Case{"ru_RU.UTF-8", "AUTHORED", CURRENT_LANGUAGE::RUSSIA}}) {  // blank text
        SCOPED_TRACE(c.locale);
        // Pinned before the component wakes, as the label is already expected to be translated
        // right after activation, with no frame run.
        te::AppInfo::pinLocale(c.locale);
        te::SceneRunner run;
        auto& go = run.scene().createObject("label");
        go.setActive(false);
        auto& label = go.addComponent<te::Text>();
        label.setText("AUTHORED");
        auto& l = go.addComponent<LocalizeString>();
        // A starting value that no listed locale selects: French leaves it untouched, which shows
        // that an unsupported language changes neither field nor label.
        l.currentLanguage = CURRENT_LANGUAGE::SPAIN;
        l.Germany = "WEITER";
        l.Japan = "次へ";
        l.Chinese_Traditional = "下一關";
        // Only spaces count as no translation: the language still becomes Russian, but the
        // authored text stays.
        l.Russia = "  ";
        go.setActive(true);
        EXPECT_EQ(label.text(), c.shown);
        EXPECT_EQ(l.currentLanguage, c.language);
    }
    // Releases the process-wide pin so that later tests do not run under the last locale.
    te::AppInfo::pinLocale(std::nullopt);
}

}  // namespace
