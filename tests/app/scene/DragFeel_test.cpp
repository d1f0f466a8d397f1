#include "support/game/DragFeel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "support/game/RealGame.h"

namespace {

using te::testing::DragFeel;
using te::testing::RealGame;

// A 200 px drag in 0.3 s on a 390 x 844 phone, and the same share of the screen's height (the
// joystick measures in shares of the height) on the default window: the scooper should travel about
// as far as the finger, settle within a second of the finger stopping and barely overshoot.
TEST(DragFeel, TheScooperFollowsTheFingerOnScreen) {
    struct Case {
        const char* name;
        te::Vector2 screen;
        te::Vector2 way;  // of the finger, as a share of the screen's height
    } cases[] = {
        {"390 x 844, right", {390, 844}, {200.0f / 844, 0}},
        {"390 x 844, left", {390, 844}, {-200.0f / 844, 0}},
        {"540 x 960, right", {540, 960}, {200.0f / 844, 0}},
        {"540 x 960, left", {540, 960}, {-200.0f / 844, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RealGame::Options o;
        o.screen = c.screen;
        RealGame g(o);
        ASSERT_TRUE(g.ok());
        g.runner->runFor(0.5f);
        // Centred across the screen, so that the whole drag stays on a narrow one (tools/feel.py
        // drags the same way in the window).
        const te::Vector2 from =
            te::Vector2{c.screen.x * 0.5f, c.screen.y * 0.4f} - c.way * c.screen.y * 0.5f;
        g.runner->tap(from);  // the first touch starts the level; the joystick wakes 0.3 s later
        g.runner->runFor(1.0f);
        // Room for the whole travel: first towards the wall the drag starts from, as far as the
        // screen reaches (the field is about as wide as the travel), then a rest.
        te::Vector2 back = from - c.way * c.screen.y * 1.5f;
        back.x = std::clamp(back.x, 2.0f, c.screen.x - 2);
        g.runner->drag(from, back, 0.5f);
        g.runner->runFor(1.0f);
        DragFeel drag;
        drag.from = from;
        drag.to = from + c.way * c.screen.y;
        const DragFeel::Figures f = drag.measure(g);
        std::printf(
            "feel %s: travel ratio %.2f, within 10 %% %.2f s after the stop, overshoot %.1f %%, "
            "starts %.2f s after the press\n",
            c.name, f.travelRatio, f.settleTime, f.overshoot * 100, f.startDelay);
        EXPECT_GE(f.travelRatio, 0.8f);
        EXPECT_LE(f.travelRatio, 1.5f);
        EXPECT_LE(f.settleTime, 1.0f);
        EXPECT_LE(f.overshoot, 0.05f);
    }
}

}  // namespace
