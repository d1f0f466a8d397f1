/*
 * Turns a level's theme number into colours through a shuffled play order and writes them to
 * shared materials, so everything drawn with those materials changes together. Awake builds the
 * orders and the material copies; until then the order lists are empty and the Change methods
 * return without effect.
 */
#include "collection/ThemeManager.h"

#include <utility>

#include "engine/core/Random.h"
#include "engine/core/StaticRegistry.h"
#include "engine/render/Material.h"
#include "ui/VeloGlobal.h"

namespace tessera {

ThemeManager* ThemeManager::instance = nullptr;
int ThemeManager::currentThemeIndex = 0;

namespace {
te::StaticReset s_reset([] {
    ThemeManager::instance = nullptr;
    ThemeManager::currentThemeIndex = 0;
});

// Without a source the result is a plain material of the default shader.
std::shared_ptr<te::Material> copyOf(const std::shared_ptr<te::Material>& m) {
    auto out = te::Material::create(m ? m->shader() : "Tessera/Lit");
    if (m) out->CopyPropertiesFromMaterial(*m);
    return out;
}
}  // namespace

// A count of 4 gives 0 followed by 1, 2 and 3 in shuffled order. The 0 goes in after the shuffle
// so that it stays first; a count of 0 gives an empty list.
std::vector<int> ThemeManager::PlayOrder(int count) {
    std::vector<int> list;
    for (int i = 1; i < count; ++i) list.push_back(i);
    VeloGlobal::Shuffle(list);
    if (count > 0) list.insert(list.begin(), 0);
    return list;
}

void ThemeManager::Awake() {
    instance = this;
    // The same permutation on every device: a fixed seed, and the game's own draws undisturbed.
    const te::Random::State saved = te::Random::GetState();
    te::Random::InitState(500);
    indexList = PlayOrder(static_cast<int>(themes.size()));
    // Drawn from the same seeded sequence after indexList, so a change in the number of themes can
    // also change the order of the backgrounds.
    outerList = PlayOrder(static_cast<int>(OuterGradients.size()));
    te::Random::SetState(saved);
    backupMovingCube = copyOf(movingCube_Mat);
    movingcube_Mat_Instance = copyOf(movingCube_Mat);
}

void ThemeManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void ThemeManager::ChangeTheme(bool, bool, int desireThemeIndex) {
    if (desireThemeIndex < 0 || desireThemeIndex >= static_cast<int>(indexList.size())) return;
    currentThemeIndex = desireThemeIndex;
    // The number is a position, not an index into themes: with an indexList of 0, 2, 1, number 1
    // picks themes[2].
    const Theme& t = themes[static_cast<size_t>(indexList[static_cast<size_t>(desireThemeIndex)])];
    for (auto* m : {movingCube_Mat.get(), movingcube_Mat_Instance.get()})
        if (m && m->HasProperty("_Color")) m->setColor("_Color", t.movingCubeColor);
}

void ThemeManager::ChangeBG_Gradient(bool, bool, int desireThemeIndex) {
    if (desireThemeIndex < 0 || desireThemeIndex >= static_cast<int>(outerList.size()) || !topbase_outer)
        return;
    const BGGradient& g =
        OuterGradients[static_cast<size_t>(outerList[static_cast<size_t>(desireThemeIndex)])];
    if (topbase_outer->HasProperty("_ColorTop")) topbase_outer->setColor("_ColorTop", g.TopColor);
    if (topbase_outer->HasProperty("_ColorMid")) topbase_outer->setColor("_ColorMid", g.MiddleColor);
}

void ThemeManager::ChangeOuterColor(int desireThemeIndex) {
    if (desireThemeIndex < 0 || desireThemeIndex >= static_cast<int>(outerList.size()) || !topbase_outer)
        return;
    const size_t i = static_cast<size_t>(outerList[static_cast<size_t>(desireThemeIndex)]);
    // outerList is sized by OuterGradients, so OuterColors may be shorter; a position without a
    // colour keeps the one before.
    if (i < OuterColors.size() && topbase_outer->HasProperty("_Color"))
        topbase_outer->setColor("_Color", OuterColors[i]);
}

void ThemeManager::Switch_Last_Theme() {
    // Swaps the contents and leaves indexList alone, so position 0 now means the former last
    // theme. Materials change at the next ChangeTheme.
    if (themes.size() >= 2) std::swap(themes.front(), themes.back());
}

void ThemeManager::OnApplicationQuit() {
    ChangeTheme(false, false, 0);
    ChangeBG_Gradient(false, false, 0);
}

}  // namespace tessera
