// CreateLevel (level map, board objects, heap layout) for square pictures of several sizes.
// Goal: a 128 x 128 board is built within one 16.7 ms frame. BM_GameLevelChange: the same change in
// the whole game (theme, night colours and all), the first of a run apart from the later ones, up to
// the first physics step with the new heap in. BM_RawLevelChange: raw Bullet making the same change
// to the same colliders, read from the game's scene: the board's and the heap's bodies go, the new
// ones come, one step.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>

#include "BlockPictures.h"
#include "DiscCatalog.h"
#include "RawBulletWorld.h"
#include "app/run/AppOptions.h"
#include "app/run/GameSession.h"
#include "app/scene/LevelRigBuilder.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/StaticRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CompoundCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/geometry/StaticBoxMerger.h"
#include "engine/storage/CheckedPrefs.h"
#include "level/LevelCatalog.h"
#include "level/LevelData.h"
#include "level/Level_Creator.h"

using namespace tessera;

namespace {

// Processor time of this thread: on a shared machine the wall clock also counts the time the build
// waited for a core.
double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_CreateLevel(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto cat = discCatalog(n);
    te::Scene scene;
    LevelData data;
    Level_Creator& lc = tessera::LevelRigBuilder::Build(scene, data, cat);
    lc.CreateLevel(-1);
    scene.step(1.0f / 60);  // the first physics step after a build is the costly one; take it here
    double cpu = 0;
    for (auto _ : state) {
        // Only the build is timed; the previous board goes at the end of the frame that follows.
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = threadCpuSeconds();
        lc.CreateLevel(-1);
        cpu += threadCpuSeconds() - c0;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        scene.step(1.0f / 60);
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["cells"] = n * n;
    state.counters["holes"] = lc.requireCounter;
    state.counters["ns_per_cell"] =
        benchmark::Counter(static_cast<double>(n) * n,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CreateLevel)->Arg(16)->Arg(64)->Arg(128)->UseManualTime()->Unit(benchmark::kMillisecond);

// Steps frames until the new heap is in the scene and a physics step has taken it in.
template <class Frames>
void heapStepped(Level_Creator& lc, Frames& frames) {
    te::GameObject* heap = lc.GeneratedCubeParent.get();
    while (heap && heap->transform().childCount() < Level_Creator::emptyCount) frames(1);
    for (const double t = te::Scene::current()->clock().fixedTime;
         te::Scene::current()->clock().fixedTime == t;)
        frames(1);
}

// A headless game on the 128 x 128 board of 3,000 holes in a block, with a fresh data folder.
AppOptions blockBoardGame(const char* dataFolder) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / dataFolder;
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    AppOptions o;
    o.headless = true;
    o.dataDir = data.string();
    o.catalogDir = blockCatalog(128, 3000);
    o.assetsDir = std::string(TESSERA_SOURCE_DIR) + "/assets";
    return o;
}

// The game's level change on the 128 x 128 board of 3,000 holes in a block: CreateLevel and the
// frames after it up to the first physics step with the new heap in, in processor time of this
// thread. The first change of a run is reported on its own.
void BM_GameLevelChange(benchmark::State& state) {
    const AppOptions o = blockBoardGame("tessera-bench-level-data");
    double first = -1, later = 0, firstBoard = -1, laterBoard = 0;
    int laterCount = 0;
    {
        te::Scene scene;
        GameSession session(scene, o);
        if (!session.ok()) return state.SkipWithError("the game did not start");
        te::SceneRunner runner(scene, o.frameDt);
        // Frames as the game's run loop steps them, the session looking on after each.
        auto frames = [&](int n) {
            for (int i = 0; i < n; ++i) {
                runner.step();
                session.afterFrame();
            }
        };
        frames(60);  // the first board is up, its heap spawned
        Level_Creator& lc = *Level_Creator::instance;
        for (auto _ : state) {
            const double c0 = threadCpuSeconds();
            lc.CreateLevel(-1);
            frames(1);
            const double boardMs = (threadCpuSeconds() - c0) * 1e3;
            heapStepped(lc, frames);
            const double ms = (threadCpuSeconds() - c0) * 1e3;
            state.SetIterationTime(ms / 1e3);
            if (first < 0) {
                first = ms;
                firstBoard = boardMs;
            } else {
                later += ms;
                laterBoard += boardMs;
                ++laterCount;
            }
            frames(12);  // the heap spawns, the night colours are applied again
        }
        scene.applicationQuit();
    }
    std::filesystem::remove_all(o.dataDir);
    state.counters["first_ms"] = first;
    state.counters["later_ms"] = laterCount ? later / laterCount : 0;
    // The frame of CreateLevel alone: the board without its heap.
    state.counters["first_board_ms"] = firstBoard;
    state.counters["later_board_ms"] = laterCount ? laterBoard / laterCount : 0;
}
BENCHMARK(BM_GameLevelChange)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- raw Bullet on the game's colliders ----

// One Bullet object as the game's scene declares it: its boxes, pose, kind and material.
struct RawBody {
    struct Box {
        btTransform local;
        btVector3 half;
    };
    std::vector<Box> boxes;
    btTransform pose;
    float mass = 0;
    int kind = 0;  // 0 static, 1 kinematic, 2 dynamic
    bool trigger = false, asleep = false;
    bool heap = false;  // a loose cube
    float friction = 0.5f, restitution = 0;
};

btVector3 bt(const te::Vector3& v) {
    return btVector3(v.x, v.y, v.z);
}
btQuaternion bt(const te::Quaternion& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}

// True when q maps the axes onto axes.
bool axisAligned(const te::Quaternion& q) {
    const glm::mat3 m = glm::mat3_cast(q);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            if (const float a = std::fabs(m[c][r]); a > 1e-5f && a < 1.0f - 1e-5f) return false;
    return true;
}

// Every active collider of the scene, as a raw program would give Bullet the same volumes: static
// solid boxes drawn into the same rectangles the engine draws, every hole a kinematic trigger of its
// own, every loose cube a body put to sleep.
std::vector<RawBody> readColliders(te::Scene& scene, const te::Transform* heap) {
    std::vector<te::detail::StaticBoxMerger::Box> statics;
    std::vector<RawBody> out;
    std::vector<te::Transform*> todo;
    for (te::GameObject* r : scene.roots()) todo.push_back(&r->transform());
    while (!todo.empty()) {
        te::Transform& t = *todo.back();
        todo.pop_back();
        for (te::Transform* c : t.children()) todo.push_back(c);
        te::GameObject& go = t.gameObject();
        for (const auto& comp : go.components()) {
            auto* col = dynamic_cast<te::Collider*>(comp.get());
            if (!col || !col->isActiveAndEnabled()) continue;
            auto* compound = dynamic_cast<te::CompoundCollider*>(col);
            const te::Rigidbody* rb = go.getComponent<te::Rigidbody>();
            const te::Transform* parent = t.parent();
            const bool below = !rb && parent && parent->gameObject().getComponentInParent<te::Rigidbody>();
            RawBody b;
            b.kind = rb ? (rb->isKinematic() ? 1 : 2) : below ? 1 : 0;
            b.trigger = col->isTrigger();
            b.friction = col->friction();
            b.restitution = col->bounciness();
            const te::Vector3 scale = t.lossyScale();
            const te::Quaternion rot = t.rotation();
            if (b.kind == 0 && !b.trigger && !compound && axisAligned(rot)) {
                const te::Vector3 half = glm::abs(col->localHalfExtents() * scale);
                const glm::mat3 m = glm::mat3_cast(rot);
                const te::Vector3 w =
                    glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
                const te::Vector3 c = t.position() + rot * (col->localCenter() * scale);
                statics.push_back({c.x - w.x, c.x + w.x, c.y - w.y, c.y + w.y, c.z - w.z, c.z + w.z,
                                   b.friction, b.restitution});
                continue;
            }
            b.pose = btTransform(bt(rot), bt(t.position() + rot * (col->localCenter() * scale)));
            if (compound) {
                for (const te::CompoundCollider::Box& box : compound->boxes()) {
                    const glm::mat3 m = glm::mat3_cast(box.rotation);
                    const te::Vector3 half = glm::abs(box.size) * 0.5f *
                                             te::Vector3(glm::length(scale * m[0]), glm::length(scale * m[1]),
                                                         glm::length(scale * m[2]));
                    b.boxes.push_back(
                        {btTransform(bt(box.rotation), bt((box.center - col->localCenter()) * scale)),
                         bt(half)});
                }
            } else {
                b.boxes.push_back(
                    {btTransform::getIdentity(), bt(glm::abs(col->localHalfExtents() * scale))});
            }
            b.heap = parent == heap;
            if (rb && b.kind == 2) {
                b.mass = rb->mass();
                b.asleep = rb->IsSleeping();
            }
            out.push_back(b);
        }
    }
    for (const auto& r : te::detail::StaticBoxMerger::merge(std::move(statics))) {
        RawBody b;
        b.pose = btTransform(btQuaternion::getIdentity(),
                             btVector3((r.minX + r.maxX) / 2, (r.minY + r.maxY) / 2, (r.minZ + r.maxZ) / 2));
        b.boxes.push_back({btTransform::getIdentity(),
                           btVector3((r.maxX - r.minX) / 2, (r.maxY - r.minY) / 2, (r.maxZ - r.minZ) / 2)});
        b.friction = r.friction;
        b.restitution = r.restitution;
        out.push_back(b);
    }
    return out;
}

// A Bullet world holding the bodies, with the engine's solver settings. A raw program changing level
// drops the old world whole and builds the new one: no body is taken out one by one.
struct RawLevel : RawBulletWorld {
    explicit RawLevel(const std::vector<RawBody>& all) {
        const te::PhysicsSettings s;
        useEngineSolver(s);
        // One shape per distinct box, as a raw program sharing its cube and cell shapes would.
        std::vector<std::pair<btVector3, btBoxShape*>> boxShapes;
        auto boxShape = [&](const btVector3& half) -> btBoxShape* {
            for (auto& [h, shape] : boxShapes)
                if (h == half) return shape;
            auto* shape = new btBoxShape(half);
            shapes.emplace_back(shape);
            boxShapes.emplace_back(half, shape);
            return shape;
        };
        for (const RawBody& d : all) {
            btCollisionShape* shape = nullptr;
            if (d.boxes.size() == 1 && d.boxes[0].local == btTransform::getIdentity()) {
                shape = boxShape(d.boxes[0].half);
            } else {
                auto* compound = new btCompoundShape();
                shapes.emplace_back(compound);
                for (const RawBody::Box& b : d.boxes) compound->addChildShape(b.local, boxShape(b.half));
                shape = compound;
            }
            btVector3 inertia(0, 0, 0);
            if (d.kind == 2) shape->calculateLocalInertia(d.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo ci(d.kind == 2 ? d.mass : 0, nullptr, shape, inertia);
            ci.m_friction = d.friction;
            ci.m_restitution = d.restitution;
            auto* body = new btRigidBody(ci);
            body->setWorldTransform(d.pose);
            body->setInterpolationWorldTransform(d.pose);
            int flags = body->getCollisionFlags();
            if (d.kind == 1)
                flags =
                    (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
            if (d.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            body->setCollisionFlags(flags);
            world.addRigidBody(body);
            if (d.asleep) body->setActivationState(ISLAND_SLEEPING);
            bodies.emplace_back(body);
        }
    }
    ~RawLevel() {
        for (auto& b : bodies) world.removeCollisionObject(b.get());
    }
};

// Raw Bullet's counterpart of BM_GameLevelChange: the colliders of the game's board and heap, read
// from its scene once both stand; each change drops the world holding them and builds it again
// with the same bodies, then steps once, in processor time of this thread.
void BM_RawLevelChange(benchmark::State& state) {
    const AppOptions o = blockBoardGame("tessera-bench-level-raw");
    std::vector<RawBody> bodies;
    float dt = 0.02f;
    {
        te::Scene scene;
        GameSession session(scene, o);
        if (!session.ok()) return state.SkipWithError("the game did not start");
        te::SceneRunner runner(scene, o.frameDt);
        for (int i = 0; i < 60; ++i) {  // the first board is up, its heap spawned
            runner.step();
            session.afterFrame();
        }
        bodies = readColliders(scene, &Level_Creator::instance->GeneratedCubeParent.get()->transform());
        dt = scene.clock().fixedDeltaTime;
        scene.applicationQuit();
    }
    std::filesystem::remove_all(o.dataDir);
    std::vector<RawBody> board = bodies;
    std::erase_if(board, [](const RawBody& b) { return b.heap; });
    // The board alone, as the game has it at the end of the frame of CreateLevel.
    double boardMs = 0;
    {
        auto level = std::make_unique<RawLevel>(board);
        level->world.stepSimulation(dt, 0);
        for (int i = 0; i < 8; ++i) {
            const double c0 = threadCpuSeconds();
            level.reset();
            level = std::make_unique<RawLevel>(board);
            level->world.stepSimulation(dt, 0);
            boardMs += (threadCpuSeconds() - c0) * 1e3 / 8;
        }
    }
    auto level = std::make_unique<RawLevel>(bodies);
    level->world.stepSimulation(dt, 0);
    for (auto _ : state) {
        const double c0 = threadCpuSeconds();
        level.reset();
        level = std::make_unique<RawLevel>(bodies);
        level->world.stepSimulation(dt, 0);
        state.SetIterationTime(threadCpuSeconds() - c0);
    }
    state.counters["bodies"] = static_cast<double>(bodies.size());
    state.counters["board_only_ms"] = boardMs;
}
BENCHMARK(BM_RawLevelChange)->Iterations(8)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
