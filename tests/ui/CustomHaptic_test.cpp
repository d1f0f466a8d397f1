/*
 * Checks that the stored haptic setting, its toggle and the "offline" object agree, and that
 * triggers reach the device only while haptics are on. `Rig` resets the preferences and the
 * recorded haptic requests, then wakes the component with its references set. Tests act on the
 * toggle, the trigger methods or a button and compare the complete request list, so an extra
 * vibration fails as surely as a missing one.
 */
#include "ui/CustomHaptic.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/platform/Haptics.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "ui/UI_Button_Haptic.h"
#include "ui/iOSHapticController.h"

using namespace tessera;

namespace {
struct Rig {
    te::SceneRunner r{0.05f};
    te::Toggle* toggle;
    te::GameObject* offline;
    CustomHaptic* haptic;
    explicit Rig(std::optional<int> stored) {
        te::PlayerPrefs::deleteAll();
        if (stored) te::PlayerPrefs::setInt("isHaptic", *stored);
        // The request list is shared by the whole process; without this, vibrations from an
        // earlier rig would show up in the exact comparisons.
        te::Haptics::clear();
        r.scene().createObject("device").addComponent<iOSHapticController>();
        toggle = &r.scene().createObject("toggle").addComponent<te::Toggle>();
        offline = &r.scene().createObject("offline");
        auto& go = r.scene().createObject("haptic");
        // Kept inactive until the toggle and the offline object are assigned, because the
        // component applies the stored setting to both as it wakes.
        go.setActive(false);
        haptic = &go.addComponent<CustomHaptic>();
        haptic->hapticToggle = toggle;
        haptic->OffLine = offline;
        go.setActive(true);
    }
};
}  // namespace

TEST(CustomHaptic, StoredSettingDecidesAndStartPlaysOneLightTap) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        bool on;
    };
    // A stored 2 counts as off and is also rewritten as 0, so the saved value is normalised at
    // startup.
    for (const Case& c : {Case{"fresh install", std::nullopt, true}, Case{"off", 0, false},
                          Case{"on", 1, true}, Case{"only 1 is on", 2, false}}) {
        SCOPED_TRACE(c.name);
        Rig rig(c.stored);
        EXPECT_EQ(CustomHaptic::isHaptic, c.on);
        EXPECT_EQ(rig.toggle->isOn(), !c.on) << "the toggle is on while haptics are off";
        EXPECT_EQ(rig.offline->activeSelf(), !c.on);
        EXPECT_EQ(te::PlayerPrefs::getInt("isHaptic", -1), c.on ? 1 : 0);
        // The light tap is requested in the first frame, whereas the flag, toggle and saved value
        // are already right before it.
        rig.r.step();
        auto expected =
            c.on ? std::vector<te::HapticKind>{te::HapticKind::ImpactLight} : std::vector<te::HapticKind>{};
        EXPECT_EQ(te::Haptics::requests(), expected);
    }
}

TEST(CustomHaptic, ToggleTurnsHapticsOffAndTriggersGoSilent) {
    Rig rig(std::nullopt);
    rig.r.step();
    // Drops the tap from startup so that the lists below hold only what this test triggers.
    te::Haptics::clear();
    rig.toggle->setIsOn(true);
    EXPECT_FALSE(CustomHaptic::isHaptic);
    EXPECT_EQ(te::PlayerPrefs::getInt("isHaptic", -1), 0);
    EXPECT_TRUE(rig.offline->activeSelf());
    rig.haptic->Trigger_Heavy();
    EXPECT_TRUE(te::Haptics::requests().empty());
    // Turning haptics back on adds no vibration of its own: the list holds just the two triggers
    // that follow, in call order.
    rig.toggle->setIsOn(false);
    rig.haptic->Trigger_Error();
    rig.haptic->Trigger_SelectionChange();
    EXPECT_EQ(te::Haptics::requests(), (std::vector<te::HapticKind>{te::HapticKind::NotificationError,
                                                                    te::HapticKind::SelectionChange}));
}

TEST(UI_Button_Haptic, SilentForTheFirstTenthOfASecond) {
    Rig rig(std::nullopt);
    rig.r.step();
    auto& go = rig.r.scene().createObject("button");
    auto& b = go.addComponent<te::Button>();
    auto& bh = go.addComponent<UI_Button_Haptic>();
    bh.type = HAPTIC_TYPE::MEDIUM;
    te::Haptics::clear();
    // The button has existed for no time yet, so the click is silent even though haptics are on.
    // After 0.15 s, three steps of 0.05 s, the same click gives a medium impact.
    b.click();
    EXPECT_TRUE(te::Haptics::requests().empty());
    rig.r.runFor(0.15f);
    b.click();
    EXPECT_EQ(te::Haptics::requests(), (std::vector<te::HapticKind>{te::HapticKind::ImpactMedium}));
}
