/*
 * Checks that constructing a Scene runs the reset held by a static StaticReset, so a class-wide
 * value changed earlier starts again at 3.
 */
#include "engine/core/StaticRegistry.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"

namespace {
struct Counted {
    static int value;
};
int Counted::value = 3;
te::StaticReset s_reset([] { Counted::value = 3; });
}  // namespace

TEST(StaticRegistry, NewSceneResetsClassWideFields) {
    Counted::value = 99;
    {
        te::Scene s;
        EXPECT_EQ(Counted::value, 3);
        Counted::value = 5;
    }
    te::Scene s2;
    EXPECT_EQ(Counted::value, 3);
}
