/*
 * Applies quality profiles to a small scene and checks the effect on the light, the render size,
 * the frame rate, the physics step and the objects tied to a profile. QualityScene builds
 * everything the manager touches, wires and fills the manager while its object is inactive, then
 * activates it and runs one step, so each test starts with a profile already applied. The results
 * are mostly read from global engine settings rather than from the manager. The last test reads
 * the profile data on its own, without a scene.
 */
#include "settings/Quality_Manager.h"

#include <gtest/gtest.h>

#include "app/scene/TuningWiring.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Text.h"
#include "level/NewJoyStick.h"
#include "level/WiperController.h"
#include "settings/QualityData.h"

using namespace tessera;

namespace {

using Q = Quality_Manager;

// Three profiles that differ in every setting, on a 1080 x 2340 screen.
struct QualityScene {
    te::SceneRunner run{0.02f};
    Q* q = nullptr;
    te::Light* light = nullptr;
    te::GameObject* shownBy[3] = {};
    WiperController* scooper = nullptr;
    NewJoyStick* joystick = nullptr;

    explicit QualityScene(Q::DISABLE_MODE mode = Q::DISABLE_MODE::NONE) {
        // The size comes first because the expected render sizes and the joystick factor are
        // derived from it.
        te::Screen::setSize(1080, 2340);
        te::Scene& s = run.scene();
        light = &s.createObject("light").addComponent<te::Light>();
        scooper = &s.createObject("scooper").addComponent<WiperController>();
        joystick = &s.createObject("joystick").addComponent<NewJoyStick>();
        auto& label = s.createObject("qualityNumber").addComponent<te::Text>();
        for (int i = 0; i < 3; ++i) {
            shownBy[i] = &s.createObject("only " + std::to_string(i));
            // All three start hidden, so an object that is visible later was shown by the manager.
            shownBy[i]->setActive(false);
        }
        auto& go = s.createObject("Quality_Manager");
        go.setActive(false);
        q = &go.addComponent<Q>();
        // The links to the scooper and the joystick are made before activation, so the first
        // profile applied already reaches them.
        tessera::TuningWiring::connect(*q);
        q->_DISABLE_MODE = mode;
        q->dl = light;
        q->qualityNumber = &label;
        // In each row the numbers are the fixed time step, the target frame rate and the divisor
        // of the screen size, followed by the objects shown with that profile.
        q->quality = {
            {Q::ShadowType::DISABLED, Q::ANTIALIASING_TYPE::DISABLED, Q::ANTISTROPIC_TEXTURE::DISABLED, 0.02f, 30, 1,
             {shownBy[0]}},
            {Q::ShadowType::LOW, Q::ANTIALIASING_TYPE::_2X, Q::ANTISTROPIC_TEXTURE::PER_TEXTURE, 0.017f, 45, 1.25f,
             {shownBy[1]}},
            {Q::ShadowType::VERYHIGH, Q::ANTIALIASING_TYPE::_8X, Q::ANTISTROPIC_TEXTURE::FORCED_ON, 0.01f, 60, 1.5f,
             {shownBy[2]}},
        };
        go.setActive(true);
        run.step();
    }
    // The quality settings are global and would otherwise leak the last profile into the next
    // test.
    ~QualityScene() { te::QualitySettings::reset(); }
    std::string number() const { return q->qualityNumber->text(); }
};

// With three profiles the highest valid index is 2, so a start index of 4 ends there, and the
// label shows the index after clamping.
TEST(Quality_Manager, IndexFourIsClampedToTheLastProfileWhichSetsEverything) {
    QualityScene s;
    EXPECT_EQ(Q::currentIndex, 2);
    EXPECT_EQ(s.number(), "2");
    EXPECT_TRUE(s.shownBy[2]->activeSelf());
    EXPECT_EQ(s.light->shadows, te::LightShadows::Hard);
    EXPECT_EQ(s.light->shadowResolution, te::ShadowResolution::VeryHigh);
    EXPECT_EQ(te::QualitySettings::antiAliasing(), 8);
    EXPECT_EQ(te::QualitySettings::anisotropicFiltering(), te::AnisotropicFiltering::ForceEnable);
    EXPECT_EQ(te::QualitySettings::renderWidth(), 720) << "1080 / 1.5";
    EXPECT_EQ(te::QualitySettings::renderHeight(), 1560) << "2340 / 1.5";
    EXPECT_EQ(te::Time::targetFrameRate(), 60);
    EXPECT_FLOAT_EQ(te::Time::fixedDeltaTime(), 0.01f);
    // The factor is the profile's step over 0.017, here about 0.59, so a shorter step gives a
    // proportionally smaller factor.
    EXPECT_FLOAT_EQ(s.scooper->frameRateFactor, 0.01f / 0.017f) << "the scooper follows the new step";
    // Uses the full height of 2340 and not the reduced render height of 1560, because pointer
    // positions don't shrink with the render size.
    EXPECT_FLOAT_EQ(s.joystick->dpiMultiplier, 910.0f / 2340.0f) << "pointer space is the window's";
}

TEST(Quality_Manager, ChangeProfileWrapsAndOnlyTheNewProfilesObjectsStayShown) {
    QualityScene s;
    // Starting from index 2, the next profile would be 3, which wraps to 0. The second call then
    // moves on to 1.
    s.q->ChangeProfile(false);
    EXPECT_EQ(Q::currentIndex, 0);
    EXPECT_FALSE(s.shownBy[2]->activeSelf());
    EXPECT_TRUE(s.shownBy[0]->activeSelf());
    EXPECT_EQ(s.light->shadows, te::LightShadows::None);
    // A width of 0 stands for no override, so rendering follows the screen.
    EXPECT_EQ(te::QualitySettings::renderWidth(), 0) << "factor 1: the full size again";
    EXPECT_FLOAT_EQ(te::Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(te::Time::targetFrameRate(), 30);
    s.q->ChangeProfile(false);
    EXPECT_EQ(Q::currentIndex, 1);
    EXPECT_EQ(te::QualitySettings::renderWidth(), 864) << "1080 / 1.25";
    EXPECT_EQ(te::QualitySettings::antiAliasing(), 2);
}

// The number and the visible object still belong to index 2, but the index ends at 0 and the
// light, anti-aliasing, size, frame rate and time step are those of profile 0.
TEST(Quality_Manager, GlobalModeShowsTheIndexButAppliesProfileZero) {
    QualityScene s(Q::DISABLE_MODE::GLOBAL);
    EXPECT_TRUE(s.shownBy[2]->activeSelf());
    EXPECT_EQ(s.number(), "2");
    EXPECT_EQ(Q::currentIndex, 0);
    EXPECT_EQ(s.light->shadows, te::LightShadows::None);
    EXPECT_EQ(te::QualitySettings::antiAliasing(), 0);
    EXPECT_EQ(te::QualitySettings::renderWidth(), 0);
    EXPECT_EQ(te::Time::targetFrameRate(), 30);
    EXPECT_FLOAT_EQ(te::Time::fixedDeltaTime(), 0.02f);
}

TEST(QualityData, TheShippedProfilesReadAndBadOnesNameTheKey) {
    auto shipped = QualityData::load(std::string(TESSERA_SOURCE_DIR) + "/assets/data/quality.json");
    ASSERT_TRUE(shipped) << shipped.error.message();
    EXPECT_EQ(shipped.value->quality.size(), 5u);
    struct Case {
        const char* text;
        const char* key;
    };
    // The cases cover a zero time step, an unknown shadow name, an empty profile list and a
    // misspelt key. An empty list is refused, so data that was accepted has at least one profile.
    for (const Case c : {Case{R"({"Quality_Manager": {"quality": [{"TimeStep": 0}]}})", "quality[0].TimeStep"},
                         Case{R"({"Quality_Manager": {"quality": [{"shadowtype": "SOFT"}]}})", "quality[0].shadowtype"},
                         Case{R"({"Quality_Manager": {"quality": []}})", "quality"},
                         Case{R"({"Quality_Manager": {"qualty": []}})", "qualty"}}) {
        SCOPED_TRACE(c.text);
        auto r = QualityData::parse(c.text, "quality.json");
        ASSERT_FALSE(r);
        // A substring is enough, since the reported key may carry the path that leads to it.
        EXPECT_NE(r.error.key.find(c.key), std::string::npos) << r.error.message();
    }
}

}  // namespace
