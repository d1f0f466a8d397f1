#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneRunner.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchDetector.h"

using namespace te;

namespace {

// GoogleTest makes a new fixture for each test, so the scene and the log start empty. The runner
// must stay declared before scene, which is a reference into it and is initialised in declaration
// order.
struct UiFixture : ::testing::Test {
    SceneRunner runner;
    Scene& scene = runner.scene();
    std::vector<std::string> log;

    GameObject& canvas(const char* name = "Canvas", int sortOrder = 0) {
        GameObject& go = scene.createObject(name);
        go.addComponent<Canvas>().sortOrder = sortOrder;
        return go;
    }
    // A button at a point of the reference layout; its clicks and presses go to the log.
    Button& button(GameObject& parent, const std::string& name, Vector2 pos, Vector2 size = {200, 100}) {
        // With the anchor at {0, 0}, pos is the lower left corner: {100, 100} with the default
        // size covers x 100 to 300 and y 100 to 200. The Image is what a press hits; with its
        // raycastTarget off, the press goes through the button.
        GameObject& go = scene.createObject(name, &parent.transform());
        go.addComponent<RectTransform>().place({0, 0}, size, pos);
        go.addComponent<Image>();
        auto& b = go.addComponent<Button>();
        // The name is captured by value, because the handler outlives the reference passed in.
        b.onClick += [this, name] { log.push_back(name + " click"); };
        b.onPointerDown += [this, name] { log.push_back(name + " down"); };
        b.onPointerUp += [this, name] { log.push_back(name + " up"); };
        return b;
    }
    // Stretches over the whole parent and keeps a fully clear Image, since alpha 0 does not stop
    // an image from taking presses.
    TouchDetector& detector(GameObject& parent) {
        GameObject& go = scene.createObject("TouchDetector", &parent.transform());
        go.addComponent<RectTransform>().stretch();
        go.addComponent<Image>().color = Color::clear();
        auto& d = go.addComponent<TouchDetector>();
        d.onPointerDown += [this] { log.push_back("detector down"); };
        d.onPointerUp += [this] { log.push_back("detector up"); };
        d.onClick += [this] { log.push_back("detector click"); };
        return d;
    }
    // Returns a copy of what this one tap logged, so all its events must have been delivered by
    // the time runner.tap returns.
    std::vector<std::string> tapAt(Vector2 p) {
        log.clear();
        runner.tap(p);
        return log;
    }
    using Log = std::vector<std::string>;
};

}  // namespace

TEST_F(UiFixture, LaterSiblingsAndHigherCanvasesAreHitFirst) {
    GameObject& low = canvas("Low", 0);
    button(low, "A", {100, 100});
    button(low, "B", {150, 150});  // overlaps A from 150..300, later sibling: on top
    GameObject& high = canvas("High", 5);
    button(high, "C", {400, 100}, {100, 100});
    GameObject& early = canvas("Early", 0);  // same order as Low, created later: above it
    button(early, "D", {120, 600}, {50, 50});
    // E is created after D, yet D covers it: the order of the canvases decides before the order of
    // the widgets. The point (130, 610) lies in both, as D spans 120 to 170 and E spans 100 to 200
    // in x, while (105, 605) lies in E alone.
    button(low, "E", {100, 600}, {100, 100});

    struct Case {
        const char* name;
        Vector2 at;
        const char* expect;
    };
    const Case cases[] = {
        {"only A", {110, 110}, "A"},
        {"overlap goes to B", {160, 160}, "B"},
        {"only B", {340, 240}, "B"},
        {"higher canvas", {450, 150}, "C"},
        {"later canvas over E", {130, 610}, "D"},
        {"E outside D", {105, 605}, "E"},
        {"nothing", {500, 900}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each point is checked twice: once by asking hitTest directly, and once by a real tap,
        // whose events must reach the object that hitTest named.
        const UiSystem::Hit h = scene.system<UiSystem>().hitTest(c.at);
        if (!c.expect) {
            EXPECT_EQ(h.object, nullptr);
            continue;
        }
        ASSERT_NE(h.object, nullptr);
        EXPECT_EQ(h.object->name(), c.expect);
        EXPECT_EQ(tapAt(c.at), (Log{std::string(c.expect) + " down", std::string(c.expect) + " up",
                                    std::string(c.expect) + " click"}));
    }
}

TEST_F(UiFixture, InactiveTransparentAndPassThroughWidgetsAreNotHit) {
    GameObject& c = canvas();
    // Fills the 540 x 960 layout and comes first, so it lies under its siblings and catches each
    // press they let through.
    button(c, "Below", {0, 0}, {540, 960});
    Button& hidden = button(c, "Hidden", {100, 100});
    hidden.gameObject().setActive(false);
    // The button in here stays active itself; only its parent is switched off.
    GameObject& parentOff = scene.createObject("ParentOff", &c.transform());
    button(parentOff, "InOffParent", {100, 300});
    parentOff.setActive(false);
    Button& noRay = button(c, "NoRaycast", {100, 500});
    noRay.getComponent<Image>()->raycastTarget = false;
    GameObject& group = scene.createObject("Group", &c.transform());
    group.addComponent<CanvasGroup>().blocksRaycasts = false;
    button(group, "InPassGroup", {100, 700});
    Button& faded = button(c, "Faded", {350, 700}, {100, 100});
    faded.getComponent<Image>()->color.a = 0;  // invisible but still in the way

    // The y values aim at Hidden, InOffParent, NoRaycast and InPassGroup in that order, so the
    // traced y tells which one wrongly took the press.
    for (Vector2 p : {Vector2{150, 150}, Vector2{150, 350}, Vector2{150, 550}, Vector2{150, 750}}) {
        SCOPED_TRACE(p.y);
        EXPECT_EQ(tapAt(p), (Log{"Below down", "Below up", "Below click"}));
    }
    EXPECT_EQ(tapAt({400, 750}), (Log{"Faded down", "Faded up", "Faded click"}));
}

TEST_F(UiFixture, TouchDetectorGetsOnlyWhatNothingAboveTakes) {
    GameObject& c = canvas();
    button(c, "Play", {170, 100});
    // Last in the hierarchy, and full screen: still beneath everything.
    detector(c);
    // The label covers y 800 to 920 on a canvas above the detector's, so the tap at y 850 has to
    // pass through the text and on to a lower canvas.
    GameObject& hud = canvas("Hud", 3);
    GameObject& label = scene.createObject("Label", &hud.transform());
    label.addComponent<RectTransform>().place({0, 0}, {540, 120}, {0, 800});
    label.addComponent<Text>().setText("Level 3");  // text lets presses through by default

    EXPECT_EQ(tapAt({270, 150}), (Log{"Play down", "Play up", "Play click"}));
    EXPECT_EQ(tapAt({270, 500}), (Log{"detector down", "detector up", "detector click"}));
    EXPECT_EQ(tapAt({270, 850}), (Log{"detector down", "detector up", "detector click"}));

    // A drag that ends over a button releases the detector without a click.
    log.clear();
    // Play logs nothing either: the release goes to the widget that took the press, not to the one
    // under the pointer.
    runner.drag({270, 500}, {270, 150}, 0.1f);
    EXPECT_EQ(log, (Log{"detector down", "detector up"}));
}

TEST_F(UiFixture, NonInteractableButtonBlocksWithoutActing) {
    GameObject& c = canvas();
    detector(c);
    Button& b = button(c, "Locked", {100, 100});
    b.setInteractable(false);
    // An empty log shows two things: the locked button did not act, and the press did not fall
    // through to the detector behind it.
    EXPECT_TRUE(tapAt({150, 150}).empty());
    b.click();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(b.getComponent<Image>()->tint, b.disabledTint);

    b.setInteractable(true);
    b.click();  // by code, as a player's click
    // click() raises the click alone, with no down or up. No frame has run since the button was
    // unlocked, so the tint below must be back to normal without one.
    EXPECT_EQ(log, (Log{"Locked click"}));
    EXPECT_EQ(b.getComponent<Image>()->tint, b.normalTint);

    // A group that is not interactable locks the buttons inside it too.
    c.addComponent<CanvasGroup>().interactable = false;
    // The button's own flag is still true here, so the lock comes from the group on its canvas.
    // The press is still kept from the detector.
    EXPECT_TRUE(tapAt({150, 150}).empty());
}

TEST_F(UiFixture, ReleaseReachesThePressedWidgetEvenIfItWasHidden) {
    GameObject& c = canvas();
    detector(c);
    Button& b = button(c, "B", {100, 100});
    runner.press({150, 150});
    // The UI must handle the press in a frame of its own before the button is hidden, or there
    // would be no pressed widget to release.
    runner.step();
    EXPECT_TRUE(b.isPressed());
    b.gameObject().setActive(false);
    runner.release({150, 150});
    runner.step();
    // With B hidden, the detector is what lies under the release point, yet it logs nothing
    // because it never got the press.
    EXPECT_EQ(log, (Log{"B down", "B up"}));  // released, but no click on a hidden button
}

TEST_F(UiFixture, ToggleFlipsOnClickAndReportsEveryChange) {
    GameObject& c = canvas();
    GameObject& go = scene.createObject("Toggle", &c.transform());
    go.addComponent<RectTransform>().place({0, 0}, {100, 100}, {0, 0});
    go.addComponent<Image>();
    GameObject& check = scene.createObject("Check", &go.transform());
    check.addComponent<RectTransform>().stretch();
    auto& checkImage = check.addComponent<Image>();
    // A new toggle is on, so the first tap below turns it off.
    auto& t = go.addComponent<Toggle>();
    // The toggle shows its state by enabling and disabling this image.
    t.setGraphic(&checkImage);
    std::vector<bool> values;
    t.onValueChanged += [&](bool v) { values.push_back(v); };

    runner.tap({50, 50});  // a press on the check mark goes to the toggle above it
    EXPECT_FALSE(t.isOn());
    EXPECT_FALSE(checkImage.enabled());
    t.setIsOn(false);  // no change, no report
    t.setIsOn(true);
    t.setIsOnWithoutNotify(false);
    runner.tap({50, 50});
    // The first tap reports false and setIsOn(true) reports true. setIsOnWithoutNotify(false) then
    // turns the toggle off silently, so the second tap turns it on and reports true again.
    EXPECT_EQ(values, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(checkImage.enabled());

    t.setInteractable(false);
    runner.tap({50, 50});
    EXPECT_TRUE(t.isOn());
    EXPECT_EQ(values.size(), 3u);
}

// A widget that appears after the scene started takes no press in its first moments, and a touch
// that began before it was shown never clicks it; one the scene starts with takes presses at once.
TEST_F(UiFixture, AWidgetThatAppearsIgnoresTapsAtFirstAndTouchesFromBefore) {
    GameObject& c = canvas();
    detector(c);
    Button& start = button(c, "S", {300, 100});
    EXPECT_EQ(tapAt({350, 150}), (Log{"S down", "S up", "S click"}));

    Button& b = button(c, "B", {100, 100});
    b.gameObject().setActive(false);
    runner.step();
    b.gameObject().setActive(true);
    runner.runFor(0.1f);
    EXPECT_EQ(tapAt({150, 150}), Log{}) << "too soon: taken by nothing, not even the detector";
    runner.runFor(0.25f);
    EXPECT_EQ(tapAt({150, 150}), (Log{"B down", "B up", "B click"}));

    // Hidden and shown again while the finger stays down: the touch is not its own.
    log.clear();
    runner.press({150, 150});
    runner.step();
    b.gameObject().setActive(false);
    runner.step();
    b.gameObject().setActive(true);
    runner.runFor(0.5f);
    runner.release({150, 150});
    runner.step();
    EXPECT_EQ(log, (Log{"B down", "B up"}));
    (void)start;
}
