/*
 * Finds a scene's unit through one installed function shared by all scenes, or falls back to a
 * do-nothing system that belongs to the scene itself, so each scene has its own.
 */
#include "engine/platform/CrossPromoUnit.h"

#include "engine/core/Scene.h"

namespace te {

namespace {

class NoCrossPromo final : public CrossPromoUnit, public SceneSystem {
public:
    explicit NoCrossPromo(Scene&) {}
    void initialize() override {}
    void showRect(Rect) override {}
    void hideRect() override {}
    void loadAndShowInterstitial() override {}
};

CrossPromoUnit& (*s_find)(Scene&) = nullptr;

}  // namespace

CrossPromoUnit& CrossPromoUnit::of(Scene& scene) {
    return s_find ? s_find(scene) : scene.system<NoCrossPromo>();
}

void CrossPromoUnit::install(CrossPromoUnit& (*find)(Scene&)) {
    s_find = find;
}

}  // namespace te
