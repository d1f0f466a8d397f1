#include "app/scene/SceneBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include <glm/geometric.hpp>

#include "app/run/PlatformServices.h"
#include "app/scene/Toast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/input/InputState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/local/CrossPromo.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/local/GamesService.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/NativeDialogs.h"
#include "engine/ui/RectTransform.h"
#include "level/Cell.h"
#include "level/LevelCatalog.h"
#include "level/Level_Creator.h"
#include "level/PlayerController.h"
#include "level/WiperController.h"
#include "level/boundary.h"
#include "services/Custom_ID.h"
#include "services/Custom_LeaderBoard.h"
#include "settings/CONSTATNS.h"
#include "settings/GameData.h"
#include "settings/XML_CONSTANTS.h"
#include "support/game/RealGame.h"

using namespace tessera;

namespace {

struct Game : te::testing::RealGame {
    using RealGame::RealGame;
    std::vector<te::GameObject*> looseCubes() const {
        std::vector<te::GameObject*> out;
        if (te::GameObject* holder = refs.level->GeneratedCubeParent.get())
            for (te::Transform* t : holder->transform().children()) out.push_back(&t->gameObject());
        return out;
    }
};

}  // namespace

TEST(SceneBuilder, BuildsTheFirstLevelWithOneLooseCubePerHole) {
    Game g;
    ASSERT_TRUE(g.ok());
    g.runner->runFor(0.5f);
    Level_Creator& lc = *g.refs.level;
    EXPECT_EQ(lc.CurrentLevel, 1);
    ASSERT_GT(lc.requireCounter, 0);
    EXPECT_EQ(static_cast<int>(lc.emptyCubeList.size()), lc.requireCounter);
    EXPECT_EQ(static_cast<int>(g.looseCubes().size()), lc.requireCounter);
    EXPECT_FALSE(GameData::isStarted);
}

// A bad value in any scene data file stops start-up with one message naming the file, the key and the
// value, before the game could run with it.
TEST(SceneBuilder, ABadValueInAnySceneDataFileStopsStartUp) {
    namespace fs = std::filesystem;
    struct Case {
        const char* file;
        const char* json;
        const char* message;
    } cases[] = {
        {"play.json", R"({"scooper": {"size": [1e308, 0.6, 1.1]}})", "scooper.size[0] = 1e+308: expected"},
        {"level.json", R"({"finalPathList": ["levels/00_heart.png"], "cameraEuler": [60, "x", 0]})",
         "cameraEuler[1] = \"x\": expected"},
        {"settings.json", R"({"XML_CONSTANTS": {"VARIABLE": {"MIN_CUBE_MAGNETISM": -2147483648}}})",
         "XML_CONSTANTS.VARIABLE.MIN_CUBE_MAGNETISM = -2147483648: expected"},
        {"services.json", R"({"Custom_ID": {"twitter": "x"}})", "Custom_ID.twitter: is not a known key"},
        {"ui.json", R"({"timings": {"viewFade": 9}})", "timings.viewFade = 9: expected"},
        // Files whose objects come last: still read before anything is built.
        {"localization.json", R"({"extra": 1})", "extra: is not a known key"},
        {"remote.json", R"({"extra": 1})", "extra: is not a known key"},
        {"collection.json", R"({"extra": 1})", "extra: is not a known key"},
        {"quality.json", R"({"extra": 1})", "extra: is not a known key"},
        {"economy.json", R"({"extra": 1})", "extra: is not a known key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        te::testing::RealGame g(
            {.editAssets = [&](const te::testing::AssetsCopy& a) { a.write(c.file, c.json); },
             .mustBuild = false});
        EXPECT_FALSE(g.ok());
        EXPECT_TRUE(
            g.error().starts_with((fs::path(g.assetsDir()) / "data" / c.file).string() + ": " + c.message))
            << g.error();
        EXPECT_TRUE(g.scene->roots().empty()) << "a bad file stops start-up before any object is made";
    }
}

TEST(SceneBuilder, FirstTouchStartsPlayAndADragMovesTheScooper) {
    Game g;
    ASSERT_TRUE(g.ok());
    g.runner->runFor(0.5f);
    const te::Vector3 start = g.refs.scooper->transform().position();
    g.runner->press({270, 300});
    g.runner->step();
    EXPECT_TRUE(GameData::isStarted);
    g.runner->runFor(0.4f);  // the joystick wakes 0.3 s after the start
    for (int i = 1; i <= 30; ++i) {
        g.runner->move({270, 300.0f + 8.0f * i});
        g.runner->step();
    }
    g.runner->runFor(1.0f);
    const te::Vector3 now = g.refs.scooper->transform().position();
    EXPECT_GT(now.z - start.z, 1.0f) << "dragging up the screen pushes the scooper forward";
}

TEST(SceneBuilder, ACubeDroppedOnAHoleFillsIt) {
    Game g;
    ASSERT_TRUE(g.ok());
    g.runner->runFor(0.5f);
    g.runner->tap({270, 300});
    g.runner->runFor(0.5f);
    Level_Creator& lc = *g.refs.level;
    // An open hole with no cube of the heap standing over it and no open hole beside it: a cube
    // centred on a hole also touches the triggers of the holes that share a side with it, and the
    // first contact takes the cube.
    const auto open = [&](te::Vector3 at) {
        for (auto& h : lc.emptyCubeList) {
            const te::Vector3 d = h ? h->transform().position() - at : te::Vector3(9);
            if (h && h->bc->enabled() && std::hypot(d.x, d.z) < 0.1f) return true;
        }
        return false;
    };
    Cell* hole = nullptr;
    for (auto& h : lc.emptyCubeList) {
        if (!h || !h->bc->enabled()) continue;
        const te::Vector3 p = h->transform().position();
        if (open(p + te::Vector3(1, 0, 0)) || open(p - te::Vector3(1, 0, 0)) ||
            open(p + te::Vector3(0, 0, 1)) || open(p - te::Vector3(0, 0, 1)))
            continue;
        bool covered = false;
        for (te::GameObject* c : g.looseCubes()) {
            const te::Vector3 d = c->transform().position() - h->transform().position();
            covered = covered || (c->activeSelf() && std::hypot(d.x, d.z) < 1.0f);
        }
        if (!covered) hole = h.get();
    }
    te::GameObject* cube = nullptr;
    for (te::GameObject* c : g.looseCubes())
        if (c->activeSelf() && c->getComponent<te::BoxCollider>()->enabled()) cube = c;
    ASSERT_TRUE(hole && cube);
    const int before = g.refs.player->PaintedCounter;
    cube->transform().setPosition(hole->transform().position() + te::Vector3(0, 1.2f, 0));
    cube->getComponent<te::Rigidbody>()->WakeUp();  // the heap sleeps until touched
    // The heap may fill holes of its own as it falls apart; this one is the dropped cube's.
    ASSERT_TRUE(g.runner->runUntil([&] { return !hole->bc->enabled(); }, 3.0f));
    EXPECT_GT(g.refs.player->PaintedCounter, before);
    EXPECT_FALSE(cube->getComponent<te::BoxCollider>()->enabled()) << "the cube is the one that filled it";
    EXPECT_TRUE(g.runner->runUntil([&] { return !cube->activeSelf(); }, 3.0f))
        << "the cube glides in and goes";
}

namespace {

// The real scene over the platform stores of its data folder, as a run of the app has them.
struct StoredGame : te::testing::RealGame {
    explicit StoredGame(const std::function<void(CONSTATNS&)>& tune = {}, te::Vector2 screen = {540, 960})
        : RealGame({.platformStores = true, .screen = screen}) {
        // Before the first frame, which reads the tuned values.
        if (ok() && tune) tune(XML_CONSTANTS::instance->VARIABLE);
    }
    void tapButton(te::Button& b) {
        runner->tap(b.getComponent<te::RectTransform>()->screenPosition());
        runner->step();
    }
    /// The board's first touch, then every hole filled and the picture broken by taps.
    void playALevel() {
        PlayerController& pc = *refs.player;
        Level_Creator& lc = *refs.level;
        runner->tap({270, 600});
        runner->runFor(0.5f);
        while (pc.PaintedCounter < lc.requireCounter && !pc.isBreakMode) pc.UpdatePaintedCounter(1, false);
        ASSERT_TRUE(runner->runUntil([&] { return pc.isBreakTapReady; }, 5.0f));
        for (int i = 0; i < lc.NUMBER_OF_BREAKS; ++i) {
            runner->tap({270, 600});
            runner->step();
        }
        ASSERT_TRUE(runner->runUntil([&] { return pc.isBreakFinished; }, 5.0f));
        runner->runFor(0.5f);
    }
    /// The scores the games store keeps on disk, read by a second service over the same folder.
    std::vector<te::GamesService::Score> storedScores() {
        te::GamesService other;
        EXPECT_TRUE(other.open(dataDir()));
        return other.topScores(Custom_ID::GetLevelLeaderBoardName(), 10);
    }
};

}  // namespace

TEST(SceneBuilder, TheLeaderboardButtonSignsInFirstAndTheNextLevelIsPosted) {
    {
        SCOPED_TRACE("nobody pressed the button: no sign-in, no score");
        StoredGame g;
        ASSERT_TRUE(g.ok());
        g.runner->runFor(1.0f);
        g.playALevel();
        EXPECT_FALSE(te::GamesService::shared().signedIn());
        EXPECT_TRUE(g.storedScores().empty());
    }
    StoredGame g;
    ASSERT_TRUE(g.ok());
    g.runner->runFor(1.0f);
    ASSERT_TRUE(g.refs.leaderboardButton);
    g.tapButton(*g.refs.leaderboardButton);
    ASSERT_TRUE(g.runner->runUntil([] { return Custom_LeaderBoard::isAndroidLoggedIN; }, 2.0f));
    EXPECT_EQ(te::PlayerPrefs::getInt("androidLoginStatus"), 1);
    EXPECT_TRUE(te::GamesService::shared().shownLeaderboard().empty()) << "the first press only signs in";
    EXPECT_FALSE(GameData::isStarted) << "the button's press does not start the level";

    g.playALevel();
    const auto scores = g.storedScores();
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_FALSE(scores[0].player.empty());
    EXPECT_EQ(scores[0].score, 1) << "the number of the level just finished";

    // Back on the menu, a second press shows the board.
    g.refs.player->NextLevel_Click();
    ASSERT_TRUE(g.runner->runUntil(
        [&] {
            return !g.refs.player->isCompleting() &&
                   g.refs.leaderboardButton->gameObject().activeInHierarchy();
        },
        5.0f));
    g.runner->runFor(1.0f);
    g.tapButton(*g.refs.leaderboardButton);
    EXPECT_EQ(te::GamesService::shared().shownLeaderboard(), Custom_ID::GetLevelLeaderBoardName());
}

// The first press only signs in (the board opens on the next one), so the press answers at once:
// the busy indicator while the service works (a second press starts nothing more), then a short
// notice of how it went, which goes by itself.
TEST(SceneBuilder, TheLeaderboardsSignInIsBusyThenSaysHowItWent) {
    struct Case {
        bool fails;
        const char* notice;
    };
    for (const Case& c : {Case{false, "Signed in"}, Case{true, "Sign-in failed"}}) {
        SCOPED_TRACE(c.notice);
        StoredGame g;
        ASSERT_TRUE(g.ok());
        g.runner->runFor(1.0f);
        te::GamesService::shared().setSignInFails(c.fails);
        te::GameObject* holder = g.scene->findAny("toastHolder");
        ASSERT_NE(holder, nullptr);
        Toast& toast = *holder->getComponent<Toast>();
        g.refs.leaderboardButton->click();
        EXPECT_TRUE(te::NativeDialogs::isBusyIndicatorShown());
        EXPECT_FALSE(toast.shown());
        g.refs.leaderboardButton->click();
        EXPECT_EQ(te::GamesService::shared().signInAttempts(), 1) << "one sign-in at a time";
        g.runner->step(2);  // the service answers on a later frame
        EXPECT_FALSE(te::NativeDialogs::isBusyIndicatorShown());
        EXPECT_EQ(Custom_LeaderBoard::isAndroidLoggedIN, !c.fails);
        EXPECT_TRUE(toast.shown());
        EXPECT_EQ(toast.text(), c.notice);
        EXPECT_TRUE(te::GamesService::shared().shownLeaderboard().empty())
            << "the board waits for the next press";
        g.runner->runFor(3.0f);
        EXPECT_FALSE(toast.shown()) << "the notice goes by itself";
    }
}

TEST(SceneBuilder, TheCrossPromotionStandsOverTheMenuFromItsSecondOpening) {
    for (int enabled : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "CROSSPROMO_V2_ENABLED " << enabled);
        StoredGame g([&](CONSTATNS& v) { v.CROSSPROMO_V2_ENABLED = enabled; });
        ASSERT_TRUE(g.ok());
        te::CrossPromo& unit = g.scene->system<te::CrossPromo>();
        g.runner->runFor(1.0f);
        EXPECT_EQ(unit.interstitialsShown(), enabled);
        unit.closeInterstitial();
        EXPECT_FALSE(unit.rect().has_value()) << "not at launch";

        g.playALevel();
        g.refs.player->NextLevel_Click();
        ASSERT_TRUE(g.runner->runUntil([&] { return !g.refs.player->isCompleting(); }, 5.0f));
        g.runner->runFor(1.0f);
        EXPECT_EQ(unit.rect().has_value(), enabled == 1) << "back on the menu after a finished level";

        g.runner->tap({270, 600});  // play: the menu leaves, and the rectangle with it
        g.runner->runFor(0.5f);
        EXPECT_FALSE(unit.rect().has_value());
        EXPECT_EQ(unit.rectShows(), enabled);
    }
}

namespace {

// The rows of pixels the board's walls cover on screen (y up from the bottom), with the camera settled
// on the scooper parked at row z of the board.
struct Extent {
    // The limits start inside out, so the first corner measured replaces all four.
    float bottom = 1e9f, top = -1e9f, left = 1e9f, right = -1e9f;
};

// Parks the scooper in the middle column at row z, lets the camera settle, then projects the
// corners of the four walls and keeps the outermost screen positions. It moves the scooper for
// good, so a second call starts from the row of the first.
Extent wallsOnScreen(StoredGame& g, float z) {
    WiperController& s = *g.refs.scooper;
    auto* rb = s.getComponent<te::Rigidbody>();
    rb->setIsKinematic(true);  // parked: nothing pushes it away
    te::Vector3 p = s.transform().position();
    s.transform().setPosition({0, p.y, z});
    g.runner->runFor(4.0f);  // the camera closes the gap at 3.5 per second: settled
    const te::Camera& cam = *g.refs.camera->getComponent<te::Camera>();
    Extent e;
    boundary& b = *g.refs.level->boundyRef;
    for (te::GameObject* wall : {b.leftObj.get(), b.rightObj.get(), b.topObj.get(), b.bottomObj.get()}) {
        const auto* bc = wall->getComponent<te::BoxCollider>();
        // The three bits of k choose the sign on x, y and z, which gives the eight corners of the
        // box: k = 5 is +x, -y, +z. All eight are projected because which one lies outermost
        // depends on the camera's angle.
        for (int k = 0; k < 8; ++k) {
            const te::Vector3 h = bc->size() * 0.5f;
            const te::Vector3 corner =
                bc->center() + te::Vector3(k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z);
            // The corner is in the wall's own space, so it goes through the wall's transform
            // before the camera projects it.
            const te::Vector3 sp = cam.worldToScreenPoint(wall->transform().TransformPoint(corner));
            e.bottom = std::min(e.bottom, sp.y), e.top = std::max(e.top, sp.y);
            e.left = std::min(e.left, sp.x), e.right = std::max(e.right, sp.x);
        }
    }
    return e;
}

}  // namespace

// Whatever axes the scene data lets the camera follow, no shipped board may leave the screen while
// the scooper drives to its first or last row (a follower holds the scooper at a fixed point of the
// screen, so a tall board pokes out of the edge opposite the scooper).
TEST(SceneBuilder, TheFollowingCameraKeepsEveryBoardWholeOnScreen) {
    for (auto [w, h] : {std::pair{540, 960}, std::pair{540, 1170}, std::pair{390, 844}}) {
        for (int level = 1;; ++level) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " level " << level);
            StoredGame g({}, te::Vector2(static_cast<float>(w), static_cast<float>(h)));
            ASSERT_TRUE(g.ok());
            g.refs.level->CurrentLevel = level;  // read when created; the board is built at the first frame
            g.runner->runFor(0.3f);
            Level_Creator& lc = *g.refs.level;
            const float reach = lc.levelHeight * 0.5f - 0.5f;  // the scooper's centre at either end row
            for (float z : {-reach, reach}) {
                SCOPED_TRACE(testing::Message() << "scooper at row z " << z);
                const Extent e = wallsOnScreen(g, z);
                EXPECT_GE(e.bottom, 0);
                EXPECT_LE(e.top, static_cast<float>(h));
                EXPECT_GE(e.left, 0);
                EXPECT_LE(e.right, static_cast<float>(w));
            }
            if (level >= static_cast<int>(lc.catalog->levelList.size())) break;
        }
    }
}

// A cube on the middle of the blade's face stays there while the scooper turns a quarter: the
// shipped blade's lips hold it; on a flat blade it slides out to the end.
TEST(SceneBuilder, TheScooperHoldsACubeOnItsFaceThroughAQuarterTurn) {
    float furthest[2] = {0, 0};  // the cube's furthest distance off the middle of the face
    float half = 0;              // the blade's half width
    for (bool lip : {true, false}) {
        SCOPED_TRACE(lip ? "shipped blade" : "flat blade");
        te::testing::RealGame::Options o;
        if (!lip)
            o.editAssets = [](const te::testing::AssetsCopy& a) {
                a.replace("play.json", "\"lip\": 0.3", "\"lip\": 0");
            };
        Game g(o);
        ASSERT_TRUE(g.ok());
        g.runner->runFor(0.5f);
        g.runner->tap({270, 300});
        g.runner->runFor(1.0f);
        // Low on the board, where the first level has no holes, facing up the board; one cube just
        // in front of the face, the rest of the heap gone.
        WiperController& w = *g.refs.scooper;
        w.transform().setPosition({3, w.transform().position().y, -5});
        w.rb->setVelocity({0, 0, 0});
        std::vector<te::GameObject*> cubes = g.looseCubes();
        ASSERT_FALSE(cubes.empty());
        for (size_t i = 1; i < cubes.size(); ++i) cubes[i]->setActive(false);
        te::GameObject& cube = *cubes[0];
        const float face = w.transform().localScale().y * 0.5f;
        half = w.transform().localScale().x * 0.5f;
        cube.transform().setPosition({3, 0.98f, -5 + face + 0.5f});
        cube.transform().setRotation({1, 0, 0, 0});
        cube.getComponent<te::Rigidbody>()->setVelocity({0, 0, 0});
        cube.getComponent<te::Rigidbody>()->WakeUp();
        g.runner->runFor(0.3f);
        // Where the cube is in the scooper's frame: ahead of the face's middle, and across it.
        const auto onFace = [&] {
            const te::Vector3 up = w.transform().up(),
                              d = cube.transform().position() - w.transform().position();
            const te::Vector2 hd = glm::normalize(te::Vector2(-up.x, -up.z));
            return std::pair{hd.x * d.x + hd.y * d.z, hd.x * d.z - hd.y * d.x};
        };
        // The finger: up the screen, then round to the left, the scooper pushing the cube all along.
        const te::Vector2 from{400, 300};
        g.runner->press(from);
        g.runner->step();
        for (int i = 1; i <= 8; ++i) {
            g.runner->move(from + te::Vector2(0, 2.0f * i));
            g.runner->step();
        }
        for (int i = 1; i <= 60; ++i) {
            const float a = 1.5707963f * static_cast<float>(i) / 60;
            g.runner->move(from + te::Vector2(-110 * std::sin(a), 16 + 4 * std::sin(a)));
            g.runner->step();
            // Gone down a hole counts as lost off the end too.
            furthest[lip ? 0 : 1] =
                std::max(furthest[lip ? 0 : 1], cube.activeSelf() ? std::fabs(onFace().second) : 1e9f);
        }
        const te::Vector3 up = w.transform().up();
        EXPECT_GT(up.x, 0.97f) << "the scooper has turned to face left";
        const auto [along, across] = onFace();
        std::printf("%s: cube %.2f ahead, %.2f across, at most %.2f across\n", lip ? "lip" : "flat", along,
                    across, furthest[lip ? 0 : 1]);
        if (lip) {
            ASSERT_TRUE(cube.activeSelf());
            EXPECT_GT(along, face);
            EXPECT_LT(along, face + 0.5f + 0.3f) << "the cube is still against the face";
            EXPECT_LT(furthest[0], half - 0.3f) << "and it never got near the end";
        }
    }
    EXPECT_GT(furthest[1], half) << "a flat blade loses it off its end";
}

TEST(SceneBuilder, TheFinishedPictureIsCelebratedWholeAndCentredOnScreen) {
    // The first board, the widest (22 wide) and the tallest (20 x 18) of the shipped catalogue.
    for (auto [w, h] : {std::pair{540, 960}, std::pair{540, 1170}, std::pair{390, 844}}) {
        for (const char* picture : {"00_arrow.png", "31_bird.png", "22_rocket.png"}) {
            SCOPED_TRACE(testing::Message() << w << "x" << h << " " << picture);
            StoredGame g({}, te::Vector2(static_cast<float>(w), static_cast<float>(h)));
            ASSERT_TRUE(g.ok());
            Level_Creator& lc = *g.refs.level;
            const auto& paths = lc.catalog->finalPathList;
            const auto at = std::find_if(paths.begin(), paths.end(),
                                         [&](const std::string& p) { return p.ends_with(picture); });
            ASSERT_NE(at, paths.end());
            const auto order = std::find(lc.levelList.begin(), lc.levelList.end(), at - paths.begin());
            ASSERT_NE(order, lc.levelList.end());
            lc.CurrentLevel = static_cast<int>(order - lc.levelList.begin()) + 1;
            g.runner->runFor(0.3f);
            ASSERT_TRUE(lc.currentPicturePath().ends_with(picture));
            g.runner->tap({w * 0.5f, h * 0.1f});
            g.runner->runFor(0.5f);
            te::Haptics::clear();
            PlayerController& pc = *g.refs.player;
            while (pc.PaintedCounter < lc.requireCounter && !pc.isBreakMode) pc.UpdatePaintedCounter(1, false);
            // Lifted, framed and celebrated before the taps may break it.
            ASSERT_TRUE(g.runner->runUntil([&] { return pc.isBreakTapReady; }, 5.0f));
            EXPECT_TRUE(lc.pictureSparkles->isAlive());
            const auto taps = te::Haptics::requests();
            EXPECT_NE(std::find(taps.begin(), taps.end(), te::HapticKind::NotificationSuccess), taps.end());
            const te::Camera& cam = *g.refs.camera->getComponent<te::Camera>();
            Extent e;
            for (const auto& hole : lc.emptyCubeList)
                for (int k = 0; k < 8; ++k) {
                    const te::Vector3 corner(k & 1 ? 0.5f : -0.5f, k & 2 ? 0.5f : -0.5f, k & 4 ? 0.5f : -0.5f);
                    const te::Vector3 sp = cam.worldToScreenPoint(hole->transform().TransformPoint(corner));
                    e.bottom = std::min(e.bottom, sp.y), e.top = std::max(e.top, sp.y);
                    e.left = std::min(e.left, sp.x), e.right = std::max(e.right, sp.x);
                }
            EXPECT_GE(e.left, 0);
            EXPECT_LE(e.right, w);
            EXPECT_GE(e.bottom, 0);
            EXPECT_LE(e.top, h);
            // The picture's canvas (its holes' whole grid) centred across the screen and shown large.
            Extent canvas;
            const te::Transform& holder = lc.emptyCubeParent->transform();
            for (int k = 0; k < 4; ++k) {
                const te::Vector3 corner(k & 1 ? lc.levelWidth / 2.0f : -lc.levelWidth / 2.0f, 0.5f,
                                         k & 2 ? lc.levelHeight / 2.0f : -lc.levelHeight / 2.0f);
                const te::Vector3 sp = cam.worldToScreenPoint(holder.TransformPoint(corner));
                canvas.left = std::min(canvas.left, sp.x), canvas.right = std::max(canvas.right, sp.x);
            }
            EXPECT_NEAR((canvas.left + canvas.right) / 2, w / 2.0f, w * 0.03f) << "centred across the screen";
            EXPECT_GT(canvas.right - canvas.left, w * 0.6f) << "shown large";
        }
    }
}
