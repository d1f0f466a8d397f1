#include "engine/ui/NativeDialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TouchDetector.h"
#include "engine/ui/UiSystem.h"

using namespace te;

namespace {

struct DialogFixture : ::testing::Test {
    SceneRunner runner;
    // Bound from runner, so it has to be declared after it.
    Scene& scene = runner.scene();
    std::vector<std::string> log;
    DialogFixture() {
        GameObject& canvas = scene.createObject("Canvas");
        canvas.addComponent<Canvas>().sortOrder = 100;
        GameObject& d = scene.createObject("Detector", &canvas.transform());
        d.addComponent<TouchDetector>().onPointerDown += [this] { log.push_back("detector"); };
    }
    // The screen-space centre of an alert button, to tap it as a player would.
    Vector2 buttonCentre(size_t i) {
        // Looks up the buttons of the alert now showing, so call it while that alert is open and
        // its layer is built.
        auto buttons = scene.system<UiSystem>().dialogs().alertButtons();
        return RectTransform::frameOf(buttons.at(i)->gameObject()).screenBounds().center();
    }
};

}  // namespace

TEST_F(DialogFixture, BusyIndicatorTakesEveryPressWhileShown) {
    EXPECT_FALSE(NativeDialogs::isBusyIndicatorShown());
    NativeDialogs::showBusyIndicator();
    EXPECT_TRUE(NativeDialogs::isBusyIndicatorShown());
    runner.tap({270, 480});
    runner.tap({10, 10});
    EXPECT_TRUE(log.empty());
    // The spinner turns on the real clock while shown.
    GameObject* spinner = scene.find("Spinner");
    ASSERT_NE(spinner, nullptr);
    const Quaternion before = spinner->transform().localRotation();
    runner.runFor(0.1f);
    EXPECT_NE(spinner->transform().localRotation(), before);

    NativeDialogs::hideBusyIndicator();
    runner.tap({270, 480});
    // A single entry: the two taps made while the indicator was up were dropped, not held back for
    // later.
    EXPECT_EQ(log, std::vector<std::string>{"detector"});
}

TEST_F(DialogFixture, AlertButtonsCloseItThenRunTheirCallback) {
    // The OK callback logs isAlertShown() as a digit, so the 0 expected below proves that the
    // alert was already closed when the callback ran.
    NativeDialogs::showAlert(
        "Sorry, video not available right now", "",
        {{"OK", [&] { log.push_back("ok " + std::to_string(NativeDialogs::isAlertShown())); }},
         {"Retry", [&] { log.push_back("retry"); }}});
    ASSERT_TRUE(NativeDialogs::isAlertShown());
    EXPECT_EQ(NativeDialogs::currentAlert()->title, "Sorry, video not available right now");
    runner.tap({270, 50});  // outside the panel: the dimming layer takes it
    EXPECT_TRUE(log.empty());
    // Both centres are read before the tap, since the buttons leave with the alert.
    const Vector2 ok = buttonCentre(0), retry = buttonCentre(1);
    EXPECT_LT(ok.x, retry.x);
    runner.tap(ok);
    EXPECT_EQ(log, std::vector<std::string>{"ok 0"});
    EXPECT_FALSE(NativeDialogs::isAlertShown());
    EXPECT_FALSE(NativeDialogs::pressAlertButton(0));
    runner.step();  // the buttons' objects go at the end of the frame
    EXPECT_EQ(scene.find("Button"), nullptr);
}

TEST_F(DialogFixture, AlertsQueueAndTheBackKeyDismisses) {
    int dismissed = 0;
    NativeDialogs::showAlert("first", "one", {}, [&] { ++dismissed; });
    // Waits behind the first alert. Close has no callback, which is allowed; Again opens a third
    // alert from inside its own callback.
    NativeDialogs::showAlert("second", "two",
                             {{"Close", nullptr}, {"Again", [&] { NativeDialogs::showAlert("third", ""); }}});
    ASSERT_EQ(NativeDialogs::currentAlert()->buttons.size(), 1u);  // no buttons given: one "OK"
    EXPECT_EQ(NativeDialogs::currentAlert()->buttons[0].label, "OK");
    // Escape acts as the back key, and its release alone is enough to dismiss the alert.
    scene.input().push({InputEvent::Type::KeyUp, {0, 0}, 0, Key::Escape});
    runner.step();
    EXPECT_EQ(dismissed, 1);
    EXPECT_TRUE(NativeDialogs::backKeyTakenThisFrame());  // so the screen beneath ignores it
    runner.step();
    EXPECT_FALSE(NativeDialogs::backKeyTakenThisFrame());
    ASSERT_TRUE(NativeDialogs::isAlertShown());
    EXPECT_EQ(NativeDialogs::currentAlert()->title, "second");
    EXPECT_EQ(scene.system<UiSystem>().dialogs().alertButtons().size(), 2u);
    EXPECT_TRUE(NativeDialogs::pressAlertButton(1));  // its callback opens another one at once
    ASSERT_TRUE(NativeDialogs::isAlertShown());
    EXPECT_EQ(NativeDialogs::currentAlert()->title, "third");
    EXPECT_TRUE(NativeDialogs::pressAlertButton(0));
    EXPECT_FALSE(NativeDialogs::isAlertShown());
    runner.keyPress(Key::Escape);  // nothing open: the key is not taken
    // Still 1: the callback belongs to the first alert and did not run for the later two.
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(NativeDialogs::backKeyTakenThisFrame());
    EXPECT_TRUE(log.empty());
}

TEST_F(DialogFixture, DialogsComeBackAfterTheirObjectsWereDestroyed) {
    NativeDialogs::showAlert("kept", "");
    scene.destroy(*scene.find("NativeDialogs"));  // a reset that clears every root object
    runner.step();
    ASSERT_TRUE(NativeDialogs::isAlertShown());
    runner.step();  // the layer is built again, with the alert on it
    EXPECT_NE(scene.find("NativeDialogs"), nullptr);
    NativeDialogs::showBusyIndicator();
    ASSERT_EQ(scene.system<UiSystem>().dialogs().alertButtons().size(), 1u);
    runner.runFor(0.35f);  // its button, built again, takes no tap at once
    runner.tap(buttonCentre(0));
    EXPECT_FALSE(NativeDialogs::isAlertShown());
    EXPECT_TRUE(NativeDialogs::isBusyIndicatorShown());
}

TEST(NativeDialogsWithoutScene, CallsDoNothing) {
    { SceneRunner r; }  // no current scene afterwards
    ASSERT_EQ(Scene::current(), nullptr);
    NativeDialogs::showBusyIndicator("t", "m");
    NativeDialogs::showAlert("t", "m");
    // A request made with no current scene is dropped, not stored, so both states stay false.
    EXPECT_FALSE(NativeDialogs::isBusyIndicatorShown());
    EXPECT_FALSE(NativeDialogs::isAlertShown());
    EXPECT_FALSE(NativeDialogs::dismissAlert());
}
