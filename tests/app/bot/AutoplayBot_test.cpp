#include <gtest/gtest.h>

#include <filesystem>

#include "app/bot/AutoplayBot.h"
#include "app/run/GameSession.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/InputState.h"
#include "engine/platform/local/CrossPromo.h"
#include "engine/storage/CheckedPrefs.h"
#include "level/Level_Creator.h"
#include "level/PlayerController.h"
#include "level/WiperController.h"
#include "settings/XML_CONSTANTS.h"
#include "support/TempDir.h"

using namespace tessera;
using Board = AutoplayBot::Board;

namespace {

// A board from text rows, top row first as the level tool prints it: '#' open hole, 'x' filled
// hole, '.' solid cell; unit cells, centred on the origin.
Board board(std::vector<std::string> rows) {
    Board b;
    b.height = static_cast<int>(rows.size());
    b.width = static_cast<int>(rows[0].size());
    b.origin = {-(b.width - 1) / 2.0f, -(b.height - 1) / 2.0f};
    b.cells.resize(static_cast<size_t>(b.width * b.height));
    for (int r = 0; r < b.height; ++r)
        for (int c = 0; c < b.width; ++c) {
            const char ch = rows[static_cast<size_t>(b.height - 1 - r)][static_cast<size_t>(c)];
            b.cells[static_cast<size_t>(r * b.width + c)] = ch == '#'   ? Board::Open
                                                            : ch == 'x' ? Board::Filled
                                                                        : Board::Solid;
        }
    b.min = b.origin - te::Vector2(0.5f);
    b.max = b.origin + te::Vector2(b.width - 0.5f, b.height - 0.5f);
    return b;
}

}  // namespace

TEST(AutoplayBot, SweepEndsAtTheFirstOpenHoleAndCountsFilledOnes) {
    // Columns x = -2 … 2, rows z = -2 … 2.
    const Board b = board({".....",    // z = 2
                           "..#..",    // z = 1
                           ".....",    // z = 0
                           "x.x.#",    // z = -1
                           "....."});  // z = -2
    struct Case {
        te::Vector2 from, to;
        int column, row, filled;
    } cases[] = {
        {{0, -2}, {0, 2}, 2, 3, 1},      // over the filled hole at (0, -1), into the open one at (0, 1)
        {{-1, 0}, {-1, 2}, -1, -1, 0},   // beside the hole: only a graze, no touch of its cell
        {{-2, -2}, {2, -2}, -1, -1, 0},  // along the bottom row: nothing on the way
        {{-2, 0}, {2, 0}, -1, -1, 0},
        {{-2, -1}, {2, -1}, 4, 1, 2},     // along the row: two filled holes, then the open one
        {{0.9f, 0}, {0.9f, 2}, 2, 3, 0},  // half a cell off the hole's column still touches it
    };
    for (const Case& k : cases) {
        const AutoplayBot::Sweep s = AutoplayBot::sweep(b, k.from, k.to, 0.48f);
        SCOPED_TRACE(testing::Message() << "from (" << k.from.x << "," << k.from.y << ")");
        EXPECT_TRUE(s.clear);
        EXPECT_EQ(s.column, k.column);
        EXPECT_EQ(s.row, k.row);
        EXPECT_EQ(s.filled, k.filled);
        if (k.column >= 0) {
            EXPECT_EQ(s.end, b.centre(k.column, k.row));
        }
    }
}

TEST(AutoplayBot, ScooperFootprintMustStayWithinTheWalls) {
    const Board b = board({"......", "......", "......", "......"});  // x -3 … 3, z -2 … 2
    struct Case {
        te::Vector2 centre, heading;
        bool fits;
    } cases[] = {
        {{0, 0}, {0, 1}, true},     {{1.3f, 0}, {0, 1}, true},  // 1.6 half width reaches x = 2.9
        {{1.5f, 0}, {0, 1}, false},                             // … and x = 3.1 is in the wall
        {{2.6f, 0}, {1, 0}, true},   // facing the wall, only the thin side reaches it
        {{0, 1.6f}, {1, 0}, false},  // side along the top wall, but 1.6 across
        {{0, 1.6f}, {0, 1}, true},
    };
    for (const Case& k : cases)
        EXPECT_EQ(AutoplayBot::fits(b, k.centre, k.heading, 1.6f, 0.3f), k.fits)
            << k.centre.x << "," << k.centre.y;
}

TEST(AutoplayBot, FingerPositionInvertsTheJoystickMapping) {
    // The scooper's target = its position at touch-down + drag in reference pixels × sensitivity.
    const te::Vector2 press(270, 430), start(1.5f, -2.0f);
    const float sensitivity = 0.022f, dpi = 910.0f / 960.0f;
    for (te::Vector2 target : {te::Vector2(1.5f, -2.0f), te::Vector2(3, 0), te::Vector2(-2, -4.5f)}) {
        const te::Vector2 finger = AutoplayBot::fingerFor(press, start, target, sensitivity, dpi);
        const te::Vector2 back = start + (finger - press) * dpi * sensitivity;
        EXPECT_NEAR(back.x, target.x, 1e-4f);
        EXPECT_NEAR(back.y, target.y, 1e-4f);
    }
}

namespace {

struct BotRun {
    te::testing::TempDir data;
    AppOptions options;
    te::Scene scene;
    std::unique_ptr<GameSession> session;

    explicit BotRun(const std::string& catalogDir = "") {
        options.headless = options.autoplay = true;
        options.catalogDir = catalogDir;
        options.dataDir = data.str();
        options.assetsDir = std::string(TESSERA_SOURCE_DIR) + "/assets";
        scene.input().screenWidth = options.width;
        scene.input().screenHeight = options.height;
        session = std::make_unique<GameSession>(scene, options);
    }
    // Steps frames until `levels` levels are done or `seconds` of virtual time have passed.
    void run(int levels, float seconds) {
        te::SceneRunner runner(scene, options.frameDt);
        runner.runUntil(
            [&] {
                session->afterFrame();
                return session->levelsCompleted() >= levels;
            },
            seconds);
    }
};

}  // namespace

TEST(Autoplay, FillsEveryHoleOfTheFirstLevelWithFingerInputOnly) {
    BotRun r;
    ASSERT_TRUE(r.session->ok());
    r.run(1, 40);
    EXPECT_EQ(r.session->levelsCompleted(), 1) << "within 40 simulated seconds";
}

// One hole on a board narrower than the scooper: the cube of the heap lands on a wall, and only
// the walls' return brings it onto the hole.
TEST(Autoplay, FinishesAOneHolePicture) {
    te::testing::TempDir pictures;
    std::filesystem::copy_file(std::string(TESSERA_SOURCE_DIR) + "/tests/data/one_red.png",
                               pictures / "one.png");
    BotRun r(pictures.str());
    ASSERT_TRUE(r.session->ok());
    r.run(1, 60);
    EXPECT_EQ(r.session->levelsCompleted(), 1);
}

// With the cross-promotion on, its interstitial covers the screen at start; the bot closes it
// with its close button, as a player would, and plays on.
TEST(Autoplay, ClosesTheCrossPromotionAndPlaysOn) {
    BotRun r;
    ASSERT_TRUE(r.session->ok());
    ASSERT_NE(XML_CONSTANTS::instance, nullptr);
    XML_CONSTANTS::instance->VARIABLE.CROSSPROMO_V2_ENABLED = 1;
    r.run(1, 2);
    const te::CrossPromo* promo = r.scene.findSystem<te::CrossPromo>();
    ASSERT_NE(promo, nullptr);
    EXPECT_GE(promo->interstitialsShown(), 1);
    EXPECT_FALSE(promo->interstitialShowing());
    r.run(1, 60);
    EXPECT_EQ(r.session->levelsCompleted(), 1);
}

// The loop: fill, wait for the tap readiness, three taps, the next-level button, the next board.
TEST(Autoplay, CompletesTheFirstThreeLevelsInARowAndSavesTheFourth) {
    BotRun r;
    ASSERT_TRUE(r.session->ok());
    r.run(3, 1200);
    ASSERT_EQ(r.session->levelsCompleted(), 3);
    r.run(4, 3);  // the completion sequence saves the next level
    EXPECT_EQ(te::CheckedPrefs::getInt("CurrentLevel", 1), 4);
}

// The booster's scooper, twice as wide, cannot go round a cube near a wall as the normal one does:
// the bot plans with its size and still clears the first boards.
TEST(Autoplay, CompletesTheFirstThreeLevelsWithTheBoosterScooper) {
    BotRun r;
    ASSERT_TRUE(r.session->ok());
    r.run(1, 0.1f);
    WiperController* w = WiperController::instance;
    ASSERT_NE(w, nullptr);
    ASSERT_GT(w->boostMultiplierScale, 1.5f);
    w->isBoosterActive = true;
    w->UpdateSize();
    r.run(3, 600);
    EXPECT_EQ(r.session->levelsCompleted(), 3) << "within 600 simulated seconds";
    EXPECT_NEAR(w->transform().localScale().x, w->initialScale.x * w->boostMultiplierScale, 1e-3f);
}

namespace {

// Counts the heap allocations made while `counting` is set (this thread only).
thread_local bool counting = false;
thread_local long allocations = 0;

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocation hooks (its header is not always installed).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
namespace {
void onMalloc(const volatile void*, size_t) {
    if (counting) ++allocations;
}
void onFree(const volatile void*) {}
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
}  // namespace
#else
// A replacement pair: what this new takes from malloc, this delete gives back to free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

// Play on the first level, then count what the bot's own frames allocate: nothing, once its
// buffers have grown, except when it notes a cube given up on.
TEST(Autoplay, PlaysFrameAfterFrameWithoutAllocating) {
    BotRun r;
    ASSERT_TRUE(r.session->ok());
    r.run(1, 3);
    te::GameObject* holder = r.scene.find("AutoplayBot");
    ASSERT_NE(holder, nullptr);
    auto* bot = holder->getComponent<AutoplayBot>();
    ASSERT_NE(bot, nullptr);
    bot->setEnabled(false);  // its frames are called here, one per scene frame
    te::SceneRunner runner(r.scene, r.options.frameDt);
    const int painted = PlayerController::instance->PaintedCounter;
    int framesAllocating = 0;
    // Frames of play: the completion that ends the level (its windows, the next board) is not the
    // steady state measured here.
    const int holes = Level_Creator::instance->requireCounter;
    for (int frame = 0; frame < 600 && PlayerController::instance->PaintedCounter < holes; ++frame) {
        runner.step();
        allocations = 0;
        counting = true;
        bot->Update();
        counting = false;
        if (allocations > 0) ++framesAllocating;
    }
    EXPECT_TRUE(PlayerController::instance->PaintedCounter > painted || r.session->levelsCompleted() > 0)
        << "the bot played on";
    EXPECT_LE(framesAllocating, 3) << "of 600 frames";
}
