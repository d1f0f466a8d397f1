// One physics step of an idle game board (the heap asleep as spawned, nothing touched) against raw
// Bullet stepping the same bodies.
//
// The board is the game's own: the level rig with the shipped level data, a 128 × 128 picture
// (3,000 holes in a centred block as in bench_physics, or every pixel a hole), the heap spawned and
// left alone. Once the heap sleeps and the woken hole volumes rest, every enabled collider of the
// scene is copied into a plain Bullet world: static solid boxes merged into the same rectangles,
// static and kinematic triggers, kinematic bodies, and the loose cubes asleep. Every hole volume is
// a Bullet object there; the engine keeps those far from any dynamic body out of Bullet.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "RawBulletWorld.h"
#include "app/scene/LevelRigBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/geometry/StaticBoxMerger.h"
#include "level/LevelCatalog.h"
#include "level/LevelData.h"
#include "level/Level_Creator.h"

using namespace tessera;

namespace {

using Clock = std::chrono::steady_clock;
using Box = te::detail::StaticBoxMerger::Box;

constexpr float kFrame = 1.0f / 60;

LevelPicture boardPicture(bool opaque) {
    constexpr int n = 128, holes = 3000;
    const int w = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(holes))));
    const int start = (n - w) / 2;
    LevelPicture p;
    p.width = p.height = n;
    p.pixels.assign(static_cast<size_t>(n) * n, te::Color(0, 0, 0, 0));
    int left = holes;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const bool inBlock = y >= start && y < start + w && x >= start && x < start + w && left > 0;
            if (opaque || inBlock) p.pixels[static_cast<size_t>(y) * n + x] = te::Color(0.9f, 0.3f, 0.2f, 1);
            if (inBlock) --left;
        }
    return p;
}

btVector3 bt(const te::Vector3& v) {
    return {v.x, v.y, v.z};
}

struct Game {
    te::Scene scene;
    Level_Creator* lc = nullptr;
    te::PhysicsWorld* world = nullptr;

    explicit Game(bool opaque) {
        auto loaded = LevelData::load(std::string(TESSERA_SOURCE_DIR) + "/assets/data/level.json");
        if (!loaded) throw std::runtime_error(loaded.error.message());
        LevelData data = std::move(*loaded.value);
        auto cat = std::make_shared<LevelCatalog>();
        cat->finalPathList = {"board"};
        cat->levelList = {0};
        cat->pictures = {boardPicture(opaque)};
        lc = &tessera::LevelRigBuilder::Build(scene, data, cat);
        world = &scene.system<te::PhysicsWorld>();
        // The heap spawns, the volumes woken near it come to rest (about 2 s).
        for (int i = 0; i < 300; ++i) scene.step(kFrame);
    }
    void step() { world->onFixedStep(scene.clock().fixedDeltaTime); }
};

// Every enabled collider of the game's scene, as plain Bullet objects.
struct RawWorld : RawBulletWorld {
    int dynamic = 0, kinematic = 0, statics = 0;
    float dt = 0.02f;

    explicit RawWorld(Game& g) {
        const te::PhysicsSettings s = g.world->settings();
        dt = g.scene.clock().fixedDeltaTime;
        useEngineSolver(s);
        world.setForceUpdateAllAabbs(false);
        std::vector<te::BoxCollider*> colliders;
        for (te::GameObject* root : g.scene.roots()) root->getComponentsInChildren(colliders);
        std::vector<Box> solids;
        for (te::BoxCollider* c : colliders) {
            if (!c->isActiveAndEnabled()) continue;
            const te::Transform& t = c->transform();
            const te::Vector3 half = glm::abs(c->localHalfExtents() * t.lossyScale());
            const te::Vector3 centre = t.TransformPoint(c->localCenter());
            const te::Rigidbody* rb = c->attachedRigidbody();
            const bool moving = rb || t.gameObject().getComponentInParent<te::Rigidbody>();
            if (!moving && !c->isTrigger()) {
                solids.push_back({centre.x - half.x, centre.x + half.x, centre.y - half.y, centre.y + half.y,
                                  centre.z - half.z, centre.z + half.z, c->friction(), c->bounciness()});
                continue;
            }
            const btTransform pose(
                btQuaternion(t.rotation().x, t.rotation().y, t.rotation().z, t.rotation().w), bt(centre));
            btRigidBody* b = nullptr;
            if (rb && !rb->isKinematic()) {
                b = add(half, pose, rb->mass(), c->friction());
                b->setDamping(damping(rb->drag()), damping(rb->angularDrag()));
                if (rb->IsSleeping()) b->setActivationState(ISLAND_SLEEPING);
                ++dynamic;
            } else {
                b = add(half, pose, 0, c->friction());
                if (moving) {
                    b->setCollisionFlags((b->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                         btCollisionObject::CF_KINEMATIC_OBJECT);
                    ++kinematic;
                } else {
                    ++statics;
                }
            }
            if (c->isTrigger())
                b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addRigidBody(b);
        }
        for (const Box& r : te::detail::StaticBoxMerger::merge(std::move(solids))) {
            const te::Vector3 half((r.maxX - r.minX) / 2, (r.maxY - r.minY) / 2, (r.maxZ - r.minZ) / 2);
            btRigidBody* b = add(
                half,
                btTransform(btQuaternion::getIdentity(),
                            btVector3((r.minX + r.maxX) / 2, (r.minY + r.maxY) / 2, (r.minZ + r.maxZ) / 2)),
                0, r.friction);
            b->setRestitution(r.restitution);
            world.addRigidBody(b);
            ++statics;
        }
    }
    // The engine's mapping of a drag to Bullet's damping at this step.
    float damping(float drag) const {
        if (drag <= 0) return 0;
        return std::clamp(1.0f - std::pow(std::max(0.0f, 1.0f - drag * dt), 1.0f / dt), 0.0f, 1.0f);
    }
    btRigidBody* add(const te::Vector3& half, const btTransform& pose, float mass, float friction) {
        auto* shape = new btBoxShape(bt(glm::max(half, te::Vector3(1e-4f))));
        shapes.emplace_back(shape);
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
        ci.m_friction = friction;
        auto* b = new btRigidBody(ci);
        b->setWorldTransform(pose);
        b->setInterpolationWorldTransform(pose);
        bodies.emplace_back(b);
        return b;
    }
    ~RawWorld() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
    }
    void step() { world.stepSimulation(dt, 0); }
    int awake() const {
        int n = 0;
        for (int i = 0; i < world.getNonStaticRigidBodies().size(); ++i)
            n += world.getNonStaticRigidBodies()[i]->isActive() ? 1 : 0;
        return n;
    }
};

double seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

void IdleBoard(benchmark::State& state) {
    const bool opaque = state.range(0) != 0;
    Game g(opaque);
    RawWorld r(g);
    for (int i = 0; i < 200; ++i) r.step();  // the raw kinematic volumes fall asleep too
    double raw = 0, engine = 0;
    long steps = 0;
    for (auto _ : state) {
        // Turn about, so that load from other processes falls on both alike.
        const bool rawFirst = steps % 2 == 0;
        const auto t0 = Clock::now();
        rawFirst ? r.step() : g.step();
        const auto t1 = Clock::now();
        rawFirst ? g.step() : r.step();
        const auto t2 = Clock::now();
        const double first = seconds(t0, t1), second = seconds(t1, t2);
        raw += rawFirst ? first : second;
        engine += rawFirst ? second : first;
        state.SetIterationTime(rawFirst ? second : first);
        ++steps;
    }
    state.counters["raw_ms"] = raw / static_cast<double>(steps) * 1e3;
    state.counters["engine_ms"] = engine / static_cast<double>(steps) * 1e3;
    state.counters["ratio"] = engine / raw;
    state.counters["loose"] = r.dynamic;
    state.counters["kinematic"] = r.kinematic;
    state.counters["static"] = r.statics;
    state.counters["raw_awake"] = r.awake();
    state.counters["engine_objects"] = static_cast<double>(g.world->bulletObjectCount());
}

}  // namespace

BENCHMARK(IdleBoard)->ArgName("opaque")->Arg(0)->Arg(1)->UseManualTime()->Iterations(1000)->Unit(
    benchmark::kMillisecond);

BENCHMARK_MAIN();
