/*
 * Checks the camera angle derived from the screen's shape, first as a pure formula and then
 * through the component that applies it on activation. Both expect a straight line through two
 * reference pairs of ratio and angle. The component changes the camera only when both of its
 * switches are on.
 */
#include "level/Smart_Camea_Aspect.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"

using namespace tessera;

namespace {

TEST(Smart_Camea_Aspect, FieldOfViewIsTheLineThroughBothReferences) {
    struct Case {
        float aspect, want;
    } cases[] = {{1.75f, 55}, {2.0f, 60}, {1.5f, 50}, {2.5f, 70}, {1.0f, 40}};
    // The slope is (60 - 50) / (2.0 - 1.5) = 20 degrees per unit of ratio, so 1.75 gives 55.
    // Ratios 2.5 and 1.0 lie outside the references and are extrapolated, not clamped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aspect);
        EXPECT_NEAR(Smart_Camea_Aspect::FieldOfViewFor(c.aspect, 2.0f, 60, 1.5f, 50), c.want, 1e-4f);
    }
    // Equal reference ratios define no line: the first reference's angle stands, never NaN.
    EXPECT_EQ(Smart_Camea_Aspect::FieldOfViewFor(1.9f, 1.8f, 64, 1.8f, 70), 64);
}

TEST(Smart_Camea_Aspect, SetsTheCameraOnceFromTheScreen) {
    struct Case {
        int w, h;
        bool enabled, smart;
        float want;
    } cases[] = {
        {1080, 1920, true, true, 50 + (16.0f / 9 - 1.5f) / 0.5f * 10},
        {1920, 1080, true, true, 50 + (16.0f / 9 - 1.5f) / 0.5f * 10},  // orientation does not matter
        {1080, 1920, false, true, 33},
        {1080, 1920, true, false, 33},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " " << c.enabled << c.smart);
        te::Scene scene;
        te::Screen::setSize(c.w, c.h);
        te::GameObject& go = scene.createObject("cam");
        // Inactive until the switches are set, because the component acts on activation.
        go.setActive(false);
        go.addComponent<te::Camera>().fieldOfView = 33;
        auto& a = go.addComponent<Smart_Camea_Aspect>();
        a.IS_FEATURE_ENABLED = c.enabled;
        a.is_Smart_FOV = c.smart;
        go.setActive(true);
        EXPECT_NEAR(a.aspect(), 16.0f / 9, 1e-5f);
        EXPECT_NEAR(go.getComponent<te::Camera>()->fieldOfView, c.want, 1e-3f);
    }
}

}  // namespace
