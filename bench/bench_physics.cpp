// One physics step of the engine's PhysicsWorld against raw Bullet on the same bodies.
//
// Scenes: a 64 × 64 board with 816 kinematic trigger holes and 816 loose cubes in a pyramid, and a
// 128 × 128 board with 3,000 holes and 3,000 cubes. Static cells are scale-1.01 unit boxes (the
// board's solid cells), holes are kinematic triggers sunk into the board, cubes stand in a stepped
// pyramid on the solid part. "Settle" times the 60 steps after the first (the heap awake);
// "Asleep" times steps once everything sleeps (the heap as spawned, holes at rest).
//
// The raw baseline is built with the same solver settings, the same shapes and the same static
// representation: "Merged" draws static cells as rectangles (rows, then columns), "PerCell" as one
// Bullet object each. The engine's ratio to the raw run of the same representation is the cost of
// the engine's layer (transform sync, trigger tracking).
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "RawBulletWorld.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr float kDt = 0.015f;  // the game's physics step
constexpr int kSettleSteps = 60;
constexpr int kAsleepWarmSteps = 200;  // kinematic holes at rest fall asleep after 2 s

struct Layout {
    int board;
    int holes;
};
const Layout kLayouts[] = {{64, 816}, {128, 3000}};

// Holes fill a centred square block row by row; everything else is a solid cell.
std::vector<std::vector<bool>> holeMap(const Layout& l) {
    std::vector<std::vector<bool>> hole(l.board, std::vector<bool>(l.board, false));
    const int w = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(l.holes))));
    const int start = (l.board - w) / 2;
    int left = l.holes;
    for (int z = start; z < start + w && left > 0; ++z)
        for (int x = start; x < start + w && left > 0; ++x, --left) hole[z][x] = true;
    return hole;
}

float cellX(const Layout& l, int i) {
    return static_cast<float>(i) - (static_cast<float>(l.board) - 1) / 2;
}

// Pyramid positions: square layers, shrinking by one per floor, on the solid strip near -z.
std::vector<btVector3> pyramid(const Layout& l) {
    std::vector<btVector3> out;
    int base = 1;
    while (base * (base + 1) * (2 * base + 1) / 6 < l.holes) ++base;
    const float cz = -static_cast<float>(l.board) / 2 + static_cast<float>(base) / 2 + 1;
    for (int layer = 0; static_cast<int>(out.size()) < l.holes; ++layer) {
        const int n = base - layer;
        for (int a = 0; a < n && static_cast<int>(out.size()) < l.holes; ++a)
            for (int b = 0; b < n && static_cast<int>(out.size()) < l.holes; ++b)
                out.emplace_back(static_cast<float>(a) - static_cast<float>(n - 1) / 2,
                                 0.505f + 0.5f + static_cast<float>(layer),
                                 cz + static_cast<float>(b) - static_cast<float>(n - 1) / 2);
    }
    return out;
}

// Solid cells as rectangles: runs along x per row, then runs with the same x extent down the rows.
struct Rect {
    int x0, x1, z0, z1;  // inclusive cell ranges
};
std::vector<Rect> solidRects(const std::vector<std::vector<bool>>& hole) {
    const int n = static_cast<int>(hole.size());
    std::vector<Rect> out;
    std::vector<int> openAt;  // index in out of the rectangle open for each run start, per row
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n;) {
            if (hole[z][x]) {
                ++x;
                continue;
            }
            int e = x;
            while (e + 1 < n && !hole[z][e + 1]) ++e;
            bool extended = false;
            for (Rect& r : out)
                if (r.x0 == x && r.x1 == e && r.z1 == z - 1) {
                    r.z1 = z;
                    extended = true;
                    break;
                }
            if (!extended) out.push_back({x, e, z, z});
            x = e + 1;
        }
    return out;
}

float angularDamping() {  // the engine's mapping of its default angular drag (0.05 per second)
    return 1.0f - std::pow(1.0f - 0.05f * kDt, 1.0f / kDt);
}

// ---- raw Bullet ----

struct RawWorld : RawBulletWorld {
    const Layout& layout;
    bool merged, asleep;

    /// With `later`, the bodies are added by populate().
    RawWorld(const Layout& l, bool merged, bool asleep, bool later = false)
        : layout(l), merged(merged), asleep(asleep) {
        const te::PhysicsSettings s;
        useEngineSolver(s);
        world.setForceUpdateAllAabbs(false);
        if (!later) populate();
    }

    void populate() {
        const Layout& l = layout;
        const auto hole = holeMap(l);
        if (merged) {
            for (const Rect& r : solidRects(hole)) {
                const float w = static_cast<float>(r.x1 - r.x0) + 1.01f,
                            d = static_cast<float>(r.z1 - r.z0) + 1.01f;
                const btVector3 c((cellX(l, r.x0) + cellX(l, r.x1)) / 2, 0,
                                  (cellX(l, r.z0) + cellX(l, r.z1)) / 2);
                add(new btBoxShape(btVector3(w / 2, 0.505f, d / 2)), c, 0, 0);
            }
        } else {
            auto* cell = new btBoxShape(btVector3(0.505f, 0.505f, 0.505f));
            shapes.emplace_back(cell);
            for (int z = 0; z < l.board; ++z)
                for (int x = 0; x < l.board; ++x)
                    if (!hole[z][x]) addShared(cell, btVector3(cellX(l, x), 0, cellX(l, z)), 0, 0);
        }
        add(new btBoxShape(btVector3(l.board / 2.0f, 0.5f, l.board / 2.0f)), btVector3(0, -2.0f, 0), 0, 0);
        auto* trig = new btBoxShape(btVector3(0.46f, 0.92f, 0.46f));
        shapes.emplace_back(trig);
        for (int z = 0; z < l.board; ++z)
            for (int x = 0; x < l.board; ++x)
                if (hole[z][x]) addShared(trig, btVector3(cellX(l, x), -0.5f + 0.46f, cellX(l, z)), 0, 1);
        auto* cube = new btBoxShape(btVector3(0.5f, 0.5f, 0.5f));
        shapes.emplace_back(cube);
        for (const btVector3& p : pyramid(l)) {
            btRigidBody* b = addShared(cube, p, 1, 2);
            if (asleep) b->setActivationState(ISLAND_SLEEPING);
        }
    }

    btRigidBody* add(btCollisionShape* shape, const btVector3& p, float mass, int kind) {
        shapes.emplace_back(shape);
        return addShared(shape, p, mass, kind);
    }
    // kind: 0 static, 1 kinematic trigger, 2 dynamic
    btRigidBody* addShared(btCollisionShape* shape, const btVector3& p, float mass, int kind) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
        ci.m_friction = 0.6f;
        auto* b = new btRigidBody(ci);
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), p));
        b->setInterpolationWorldTransform(b->getWorldTransform());
        if (kind == 1)
            b->setCollisionFlags((b->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                 btCollisionObject::CF_KINEMATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (kind == 2) b->setDamping(0, angularDamping());
        world.addRigidBody(b);
        bodies.emplace_back(b);
        return b;
    }
    ~RawWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    void step() { world.stepSimulation(kDt, 0); }
    int objects() const { return world.getNumCollisionObjects(); }
    int awake() const {
        int n = 0;
        for (int i = 0; i < world.getNonStaticRigidBodies().size(); ++i)
            n += world.getNonStaticRigidBodies()[i]->isActive() ? 1 : 0;
        return n;
    }
};

// ---- the engine ----

struct EngineWorld {
    std::unique_ptr<te::Scene> scene = std::make_unique<te::Scene>();
    te::PhysicsWorld* world;

    te::GameObject* root = nullptr;

    /// With `later`, the objects are made inactive and populate() gives them to the physics world.
    EngineWorld(const Layout& l, bool merged, bool asleep, bool later = false) {
        te::Scene& s = *scene;
        s.clock().fixedDeltaTime = kDt;
        world = &s.system<te::PhysicsWorld>();
        te::PhysicsSettings set;
        set.mergeStaticBoxes = merged;
        world->setSettings(set);
        // The board's holders, as the level builder lays them out.
        root = &s.createObject("root");
        root->setActive(!later);
        te::GameObject& level = s.createObject("level", &root->transform());
        te::GameObject& solids = s.createObject("solids", &level.transform());
        te::GameObject& holes = s.createObject("holes", &level.transform());
        holes.transform().setLocalPosition({0, -1, 0});
        te::GameObject& loose = s.createObject("loose", &root->transform());
        const auto hole = holeMap(l);
        for (int z = 0; z < l.board; ++z)
            for (int x = 0; x < l.board; ++x) {
                if (hole[z][x]) {
                    te::GameObject& h = s.createObject("hole", &holes.transform());
                    h.setTag("EmptyCube");
                    h.transform().setLocalPosition({cellX(l, x), 0.5f, cellX(l, z)});
                    h.transform().setLocalScale(te::Vector3(0.92f));
                    h.addComponent<te::Rigidbody>().setIsKinematic(true);
                    auto& bc = h.addComponent<te::BoxCollider>();
                    bc.setSize({1, 2, 1});
                    bc.setCenter({0, 0.5f, 0});
                    bc.setIsTrigger(true);
                } else {
                    te::GameObject& c = s.createObject("cell", &solids.transform());
                    c.transform().setLocalPosition({cellX(l, x), 0, cellX(l, z)});
                    c.transform().setLocalScale(te::Vector3(1.01f));
                    c.addComponent<te::BoxCollider>();
                }
            }
        te::GameObject& floor = s.createObject("floor", &root->transform());
        floor.transform().setPosition({0, -2.0f, 0});
        floor.addComponent<te::BoxCollider>().setSize(
            {static_cast<float>(l.board), 1, static_cast<float>(l.board)});
        for (const btVector3& p : pyramid(l)) {
            te::GameObject& c = s.createObject("cube", &loose.transform());
            c.transform().setLocalPosition({p.x(), p.y(), p.z()});
            auto& rb = c.addComponent<te::Rigidbody>();
            c.addComponent<te::BoxCollider>();
            if (asleep) rb.Sleep();
        }
    }
    void populate() { root->setActive(true); }
    void step() { world->onFixedStep(kDt); }
    size_t objects() const { return world->bulletObjectCount(); }
};

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

// Steps the raw and the engine world turn about, so that load from other processes on a shared
// machine falls on both alike; the reported time is the engine's, the counters give both.
struct Pair {
    double raw = 0, engine = 0;
    long steps = 0;
    void stepBoth(RawWorld& r, EngineWorld& e) {
        const bool rawFirst = steps % 2 == 0;
        const auto t0 = Clock::now();
        rawFirst ? r.step() : e.step();
        const auto t1 = Clock::now();
        rawFirst ? e.step() : r.step();
        const auto t2 = Clock::now();
        raw += seconds(rawFirst ? t0 : t1, rawFirst ? t1 : t2);
        engine += seconds(rawFirst ? t1 : t0, rawFirst ? t2 : t1);
        ++steps;
    }
    void report(benchmark::State& state, size_t objects) const {
        state.counters["raw_ms"] = raw / static_cast<double>(steps) * 1e3;
        state.counters["engine_ms"] = engine / static_cast<double>(steps) * 1e3;
        state.counters["ratio"] = engine / raw;
        state.counters["objects"] = static_cast<double>(objects);
    }
};

void Settle(benchmark::State& state) {
    const Layout& l = kLayouts[state.range(0)];
    const bool merged = state.range(1) != 0;
    Pair p;
    size_t objects = 0;
    for (auto _ : state) {
        RawWorld r(l, merged, false);
        EngineWorld e(l, merged, false);
        r.step();  // the first step after building pays for the first pair search: loading's cost
        e.step();
        const double before = p.engine;
        for (int i = 0; i < kSettleSteps; ++i) p.stepBoth(r, e);
        state.SetIterationTime((p.engine - before) / kSettleSteps);
        objects = e.objects();
    }
    p.report(state, objects);
}

void Asleep(benchmark::State& state) {
    const Layout& l = kLayouts[state.range(0)];
    const bool merged = state.range(1) != 0;
    RawWorld r(l, merged, true);
    EngineWorld e(l, merged, true);
    for (int i = 0; i < kAsleepWarmSteps; ++i) {
        r.step();
        e.step();
    }
    Pair p;
    for (auto _ : state) {
        const double before = p.engine;
        p.stepBoth(r, e);
        state.SetIterationTime(p.engine - before);
    }
    p.report(state, e.objects());
    state.counters["raw_awake"] = r.awake();
}

void args(benchmark::internal::Benchmark* b) {
    b->ArgNames({"board", "merged"});
    for (int layout : {0, 1})
        for (int merged : {1, 0}) b->Args({layout, merged});
    b->Unit(benchmark::kMillisecond);
}

// Building the bodies and the first step (what a new level costs the physics); the counter gives
// the cost of taking the same world down again. Both sides time the same work: the world itself
// and, for the engine, the scene objects that carry the colliders are made beforehand; the timed
// part gives the world its bodies (the engine: activating those objects) and steps once.
template <class World>
void build(benchmark::State& state) {
    const Layout& l = kLayouts[state.range(0)];
    double down = 0;
    for (auto _ : state) {
        auto w = std::make_unique<World>(l, state.range(1) != 0, true, true);
        const auto t0 = Clock::now();
        w->populate();
        w->step();
        const auto t1 = Clock::now();
        w.reset();
        down += seconds(t1, Clock::now());
        state.SetIterationTime(seconds(t0, t1));
    }
    state.counters["teardown_ms"] = down / static_cast<double>(state.iterations()) * 1e3;
}
void Raw_BuildAndFirstStep(benchmark::State& s) {
    build<RawWorld>(s);
}
void Engine_BuildAndFirstStep(benchmark::State& s) {
    build<EngineWorld>(s);
}

}  // namespace

BENCHMARK(Settle)->Apply(args)->UseManualTime()->Iterations(5);
BENCHMARK(Asleep)->Apply(args)->UseManualTime()->Iterations(2000);
BENCHMARK(Raw_BuildAndFirstStep)->Apply(args)->UseManualTime()->Iterations(3);
BENCHMARK(Engine_BuildAndFirstStep)->Apply(args)->UseManualTime()->Iterations(3);

BENCHMARK_MAIN();
