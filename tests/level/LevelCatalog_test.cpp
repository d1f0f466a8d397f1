#include "level/LevelCatalog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "app/scene/LevelRigBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/InputState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "level/LevelData.h"
#include "level/Level_Creator.h"
#include "level/boundary.h"

using namespace tessera;

namespace {

// The share of the screen's width the board of a level spans, walls included, as the fixed
// camera shows it: the outermost corners of the four walls, projected.
float widthOnScreen(const LevelData& data, const std::shared_ptr<LevelCatalog>& cat, int level, int w,
                    int h) {
    te::Scene scene;
    scene.input().screenWidth = w;
    scene.input().screenHeight = h;
    te::Screen::setSize(w, h);
    te::Camera* cam = tessera::LevelRigBuilder::BuildCamera(scene, data).getComponent<te::Camera>();
    Level_Creator& lc = tessera::LevelRigBuilder::Build(scene, data, cat);
    lc.CurrentLevel = level;
    te::SceneRunner(scene, 1.0f / 60).step(2);  // the first frame builds the board
    boundary* walls = lc.boundyRef.get();
    if (!walls) return 0;
    float lo = 1e9f, hi = -1e9f;
    for (const te::Ref<te::GameObject>& wall :
         {walls->leftObj, walls->rightObj, walls->topObj, walls->bottomObj}) {
        auto* box = wall->getComponent<te::BoxCollider>();
        for (float a : {-0.5f, 0.5f})
            for (float b : {-0.5f, 0.5f})
                for (float c : {-0.5f, 0.5f}) {
                    const te::Vector3 local = box->center() + box->size() * te::Vector3(a, b, c);
                    const te::Vector3 p =
                        cam->worldToScreenPoint(wall->transform().TransformPoint(local), w, h);
                    lo = std::min(lo, p.x);
                    hi = std::max(hi, p.x);
                }
    }
    return (hi - lo) / static_cast<float>(w);
}

}  // namespace

// With one fixed camera, boards of every level fill most of a tall phone's width: not a small
// patch in the middle, and not cut off at the sides.
TEST(LevelCatalog, ShippedBoardsSpanMostOfTheScreenWidth) {
    const std::string assets = std::string(TESSERA_SOURCE_DIR) + "/assets";
    LevelData data;
    auto cat = std::make_shared<LevelCatalog>();
    std::vector<std::string> errors;
    ASSERT_TRUE(LevelCatalog::LoadForGame(assets, "", data, *cat, errors)) << errors.front();
    const int levels = static_cast<int>(cat->levelList.size());
    ASSERT_GT(levels, 20);
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{540, 1170}, std::pair{390, 844}}) {
        float narrowest = 1, widest = 0;
        for (int level = 1; level <= levels; ++level) {
            const float share = widthOnScreen(data, cat, level, w, h);
            SCOPED_TRACE(testing::Message() << "level " << level << " on " << w << "x" << h);
            EXPECT_GE(share, 0.75f);
            EXPECT_LE(share, 0.92f);
            narrowest = std::min(narrowest, share);
            widest = std::max(widest, share);
        }
        std::printf("%dx%d: boards span %.0f %% to %.0f %% of the width\n", w, h, narrowest * 100,
                    widest * 100);
    }
}

// The picture on each shipped board fills it: the motif spans most of the board's width, and no
// lone pixel or pair of pixels stretches its extent (or leaves a hole a player can hardly see).
TEST(LevelCatalog, ShippedMotifsSpanTheirBoardsInGroupsOfFour) {
    const std::string assets = std::string(TESSERA_SOURCE_DIR) + "/assets";
    LevelData data;
    LevelCatalog cat;
    std::vector<std::string> errors;
    ASSERT_TRUE(LevelCatalog::LoadForGame(assets, "", data, cat, errors)) << errors.front();
    ASSERT_GT(cat.pictures.size(), 20u);
    for (size_t i = 0; i < cat.pictures.size(); ++i) {
        const LevelPicture& p = cat.pictures[i];
        SCOPED_TRACE(cat.fileOf(i));
        EXPECT_GE(p.width, 20);
        EXPECT_LE(p.width, 22);
        const auto hole = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < p.width && y < p.height && p.GetPixel(x, y).a != 0.0f;
        };
        int left = p.width, right = -1;
        std::vector<char> seen(static_cast<size_t>(p.width) * static_cast<size_t>(p.height), 0);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                if (!hole(x, y) || seen[static_cast<size_t>(y * p.width + x)]) continue;
                left = std::min(left, x), right = std::max(right, x);
                // The holes touching this one by side or corner, and theirs.
                std::vector<std::pair<int, int>> todo{{x, y}};
                seen[static_cast<size_t>(y * p.width + x)] = 1;
                size_t group = 0;
                while (!todo.empty()) {
                    const auto [cx, cy] = todo.back();
                    todo.pop_back();
                    ++group;
                    left = std::min(left, cx), right = std::max(right, cx);
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = cx + dx, ny = cy + dy;
                            if (!hole(nx, ny) || seen[static_cast<size_t>(ny * p.width + nx)]) continue;
                            seen[static_cast<size_t>(ny * p.width + nx)] = 1;
                            todo.emplace_back(nx, ny);
                        }
                }
                EXPECT_GE(group, 4u) << "a group of holes at column " << x << ", row " << y;
            }
        EXPECT_GE((right - left + 1) * 10, p.width * 6)
            << "the motif spans columns " << left << " to " << right;
    }
}
