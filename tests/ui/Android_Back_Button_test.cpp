/*
 * Sends an Escape press through a scene of back buttons and counts which of them were clicked.
 * `Backs` builds one canvas, button and `Android_Back_Button` per requested button, registers them
 * with one manager and runs a first frame. Tests then change what is on screen, call `back()` and
 * compare the click counts. One test leaves the manager out and calls the component directly, and
 * another puts a native alert in front to see who receives the key.
 */
#include "ui/Android_Back_Button_Manager.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/SceneRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/NativeDialogs.h"
#include "engine/ui/NavigationButton.h"
#include "ui/Android_Back_Button.h"

using namespace tessera;

namespace {

// Back buttons on canvases of their own, each counting its clicks.
struct Backs {
    te::SceneRunner runner;
    Android_Back_Button_Manager* manager = nullptr;
    // The pointers refer to objects in the runner's scene and own nothing, so a `One` is usable
    // only while its `Backs` lives.
    struct One {
        te::GameObject* go = nullptr;
        te::Canvas* canvas = nullptr;
        te::Button* button = nullptr;
        int clicks = 0;
    };
    // Held by pointer because each click handler captures the address of its `One`; storing the
    // structs by value would leave those addresses dangling when the vector grows.
    std::vector<std::unique_ptr<One>> buttons;

    explicit Backs(int n) {
        te::Scene& s = runner.scene();
        for (int i = 0; i < n; ++i) {
            auto one = std::make_unique<One>();
            auto& canvasGo = s.createObject("canvas");
            one->canvas = &canvasGo.addComponent<te::Canvas>();
            one->go = &s.createObject("close", &canvasGo.transform());
            one->button = &one->go->addComponent<te::Button>();
            one->button->onClick += [o = one.get()] { ++o->clicks; };
            auto& back = one->go->addComponent<Android_Back_Button>();
            back.button = one->button;
            back.parentCanvas = one->canvas;
            buttons.push_back(std::move(one));
        }
        // The manager comes last because its list is filled by hand from the finished buttons.
        manager = &s.createObject("manager").addComponent<Android_Back_Button_Manager>();
        for (auto& b : buttons) manager->backButtons.emplace_back(b->go->getComponent<Android_Back_Button>());
        runner.step();
    }
    // Two frames run after the key press, so the counts are read once both have passed.
    void back() {
        runner.keyPress(te::Key::Escape);
        runner.step(2);
    }
};

}  // namespace

// With two active buttons neither is clicked: the key acts only when the choice is unambiguous.
TEST(Android_Back_Button, TheBackKeyPressesOnlyTheOneButtonOnScreen) {
    struct Case {
        const char* name;
        std::vector<bool> onScreen;  // per button: its object active
        std::vector<int> clicks;
    };
    for (const Case& c : {Case{"one on screen", {true}, {1}}, Case{"none on screen", {false}, {0}},
                          Case{"two on screen: nothing", {true, true}, {0, 0}},
                          Case{"one of two on screen", {false, true}, {0, 1}}}) {
        SCOPED_TRACE(c.name);
        Backs b(static_cast<int>(c.onScreen.size()));
        // Switches the button's own object and leaves its canvas active, so this covers only one
        // of the ways to be off screen.
        for (size_t i = 0; i < c.onScreen.size(); ++i) b.buttons[i]->go->setActive(c.onScreen[i]);
        b.back();
        for (size_t i = 0; i < c.clicks.size(); ++i) EXPECT_EQ(b.buttons[i]->clicks, c.clicks[i]) << i;
    }
}

TEST(Android_Back_Button, ADisabledCanvasOrAnInactiveButtonIsNotOnScreen) {
    Backs b(2);
    // Only the canvas component is disabled; the button's object stays active. That leaves button
    // 1 as the single candidate, so it gets the click instead of the "two on screen" outcome.
    b.buttons[0]->canvas->setEnabled(false);
    b.back();
    EXPECT_EQ(b.buttons[0]->clicks, 0);
    EXPECT_EQ(b.buttons[1]->clicks, 1) << "the only one left on screen";

    // Canvas 0 is still disabled here, so button 1 would be the sole candidate. The expected 1 is
    // the click from the first press, not a new one.
    b.buttons[1]->button->setInteractable(false);
    b.back();
    EXPECT_EQ(b.buttons[1]->clicks, 1) << "a button that cannot be clicked is not clicked";
}

TEST(Android_Back_Button, ANavigationButtonIsClickedAsWell) {
    te::SceneRunner r;
    auto& go = r.scene().createObject("nav");
    auto& nav = go.addComponent<te::NavigationButton>();
    int clicks = 0;
    nav.onClick += [&] { ++clicks; };
    auto& back = go.addComponent<Android_Back_Button>();
    back.navigationButton = &nav;
    back.ExecuteBack_Button();
    EXPECT_EQ(clicks, 1);
    // The count goes from 1 to 2, not 3, although both fields now lead to the same widget.
    back.button = &nav;  // the same widget bound twice clicks once
    back.ExecuteBack_Button();
    EXPECT_EQ(clicks, 2);
}

TEST(Android_Back_Button, TheBackKeyThatClosesAnAlertClosesNothingElse) {
    Backs b(1);
    bool dismissed = false;
    te::NativeDialogs::showAlert("title", "message", {{"OK", nullptr}}, [&] { dismissed = true; });
    // The alert needs a frame before the check that it is shown.
    b.runner.step();
    ASSERT_TRUE(te::NativeDialogs::isAlertShown());
    b.back();
    EXPECT_FALSE(te::NativeDialogs::isAlertShown());
    EXPECT_EQ(b.buttons[0]->clicks, 0) << "the alert took the key";
    // With the alert gone, the same key reaches the button again, which shows that the first press
    // was consumed and not saved up.
    b.back();
    EXPECT_EQ(b.buttons[0]->clicks, 1);
}
