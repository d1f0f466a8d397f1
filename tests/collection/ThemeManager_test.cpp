/*
 * Checks the shuffled play orders of ThemeManager and the cube colour that ChangeTheme shows. Rig
 * fills in themes, gradients and materials while the object is inactive; activating it builds the
 * orders, so anything they depend on must be set before that.
 */
#include "collection/ThemeManager.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "level/Level_Creator.h"

using namespace tessera;

namespace {

struct Rig {
    te::Scene scene;
    ThemeManager* tm = nullptr;
    // A seed of 0 leaves the shared generator as it stands, so a second rig starts from another
    // state than a freshly seeded one may have.
    explicit Rig(int themes, int gradients = 3, uint32_t seed = 0) {
        if (seed) te::Random::InitState(seed);  // the game's draws, which the shuffle must not move
        auto& go = scene.createObject("ThemeManager");
        go.setActive(false);
        tm = &go.addComponent<ThemeManager>();
        for (int i = 0; i < themes; ++i)
            tm->themes.push_back({te::Color(0.1f * static_cast<float>(i), 0.5f, 0.5f, 1), te::Color::white()});
        tm->OuterGradients.resize(static_cast<size_t>(gradients));
        tm->movingCube_Mat = te::Material::create("Tessera/Lit");
        tm->topbase_outer = te::Material::create("Tessera/Gradient");
        go.setActive(true);
    }
};

}  // namespace

TEST(ThemeManager, PlayOrdersStartWithZeroAndAreTheSameOnEveryRun) {
    Rig a(6, 4, 77);
    // The probe gets the same seed and is never drawn from, so equal states mean that building the
    // rig took no draw from the shared generator.
    te::Random probe;
    probe.initState(77);
    EXPECT_EQ(a.tm->indexList.front(), 0);
    EXPECT_EQ(a.tm->outerList.front(), 0);
    EXPECT_EQ(a.tm->indexList.size(), 6u);
    EXPECT_TRUE(te::Random::GetState() == probe.state()) << "the game's own draws are left alone";
    Rig b(6, 4);
    EXPECT_EQ(a.tm->indexList, b.tm->indexList);
    EXPECT_EQ(a.tm->outerList, b.tm->outerList);
    Rig one(1, 1);
    EXPECT_EQ(one.tm->indexList, std::vector<int>{0});
}

TEST(ThemeManager, LevelsCycleThroughTheThemesFromThemeZero) {
    Rig r(4);
    std::vector<te::Color> shown;
    // With 4 themes, levels 1, 5 and 9 lie whole cycles apart and must show theme 0, while level 2
    // shows another.
    for (int level : {1, 2, 5, 9}) {
        r.tm->ChangeTheme(false, false, Level_Creator::ThemeIndex(level, 4));
        shown.push_back(r.tm->movingcube_Mat_Instance->getColor("_Color"));
    }
    EXPECT_EQ(shown[0], r.tm->themes[0].movingCubeColor) << "level 1 shows theme 0";
    EXPECT_EQ(shown[0], shown[2]);
    EXPECT_EQ(shown[0], shown[3]);
    EXPECT_NE(shown[0], shown[1]);
}
