/*
 * Sends bursts of coins from a pool of 12 and checks which slots fly, at what angles, and that
 * they come back. Activating the holder fills the pool through makeParticle; Spwan_Particles then
 * takes up to ten free slots, and each coin spreads out before it flies to the destination. A
 * slot's isAvail is false while its coin is under way.
 */
#include "economy/Coin_Beizer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "EconomyFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace tessera;

namespace {

struct FlightScene {
    te::SceneRunner run{0.02f};
    Coin_Beizer* cb = nullptr;
    te::GameObject* holder = nullptr;

    FlightScene() {
        te::Scene& s = run.scene();
        auto& canvas = s.createObject("canvas");
        canvas.addComponent<te::Canvas>().referenceResolution = {540, 960};
        auto& dest = s.createObject("dest", &canvas.transform());
        dest.addComponent<te::RectTransform>().place({1, 1}, {50, 50}, {-50, -50});
        holder = &s.createObject("burst", &canvas.transform());
        holder->addComponent<te::RectTransform>().place({0.5f, 0.5f}, {10, 10});
        holder->setActive(false);
        cb = &holder->addComponent<Coin_Beizer>();
        cb->PoolCount = 12;
        // Equal minimum and maximum leave no spread in radius or duration, so positions and times
        // can be foretold.
        cb->_Min_Radius = cb->_Max_Radius = 100;
        cb->_Min_Expand_Duration = cb->_Max_Expand_Duration = 1.0f;
        cb->_Min_Dest_Duration = cb->_Max_Dest_Duration = 1.0f;
        cb->DestinationObj = &dest;
        cb->makeParticle = [&s](te::GameObject& parent) -> te::GameObject& {
            auto& p = s.createObject("coin", &parent.transform());
            p.addComponent<te::RectTransform>().place({0.5f, 0.5f}, {20, 20});
            return p;
        };
        holder->setActive(true);
    }
    // atan2 gives -180 to 180 degrees, so negative angles are raised by 360. The -0.01 margin
    // keeps a rounding error just below 0 from reading as nearly 360.
    float angleOf(size_t i) const {
        const te::Vector2 d = cb->coin_startPos[i] - cb->centerPos;
        float a = std::atan2(d.y, d.x) * 180.0f / 3.14159265f;
        return a < -0.01f ? a + 360 : a;
    }
    int busy() const {
        int n = 0;
        for (const auto& p : cb->particles) n += !p.isAvail;
        return n;
    }
};

TEST(Coin_Beizer, CoinsTakeTheirSlotAnglesAndComeBack) {
    FlightScene t;
    ASSERT_EQ(t.cb->particles.size(), 12u);
    EXPECT_EQ(t.cb->particles[3].coinObject->name(), "3");
    t.cb->Spwan_Particles();
    t.run.step(25);
    // 360 / 36 makes ten coins, so two of the twelve slots stay free.
    EXPECT_FLOAT_EQ(t.cb->angleOffset, 36);
    EXPECT_EQ(t.busy(), 10);
    for (size_t i = 0; i < 10; ++i) EXPECT_NEAR(t.angleOf(i), 36.0f * i, 0.05f) << i;
    // Spreading and flying take 1 s each, so all coins are back by now.
    t.run.runFor(3);
    EXPECT_EQ(t.busy(), 0);
    for (const auto& p : t.cb->particles) EXPECT_FALSE(p.coinObject->activeSelf());
}

TEST(Coin_Beizer, BusySlotIsSkippedAndTheAngleFollowsTheSlot) {
    FlightScene t;
    t.cb->particles[3].isAvail = false;
    t.cb->Spwan_Particles();
    t.run.step(25);
    EXPECT_FALSE(t.cb->particles[11].isAvail == false);  // slots 0-2 and 4-10 only
    EXPECT_FALSE(t.cb->particles[10].isAvail);
    EXPECT_NEAR(t.angleOf(10), 0.0f, 0.05f);  // 360 degrees, the way slot 0 went
    // The angle is slot times 36: slot 4 gets 144 although it is only the fourth coin to leave.
    EXPECT_NEAR(t.angleOf(4), 144.0f, 0.05f);
}

TEST(Coin_Beizer, FewerFreeSlotsOrAnInactiveObject) {
    FlightScene t;
    for (size_t i = 0; i < 8; ++i) t.cb->particles[i].isAvail = false;
    t.cb->Spwan_Particles();
    t.run.step(25);
    EXPECT_EQ(t.busy(), 12);  // the 4 free ones flew, no error
    FlightScene idle;
    idle.holder->setActive(false);
    idle.cb->Respwan();
    idle.cb->Spwan_Particles();
    idle.run.step(5);
    EXPECT_EQ(idle.busy(), 0);
}

}  // namespace
