#pragma once
#include <cstddef>
#include <memory>

#include "engine/core/SceneSystem.h"
#include "engine/math/Types.h"

namespace te {

class Scene;
class Collider;
class Rigidbody;
struct PhysicsBody;

/// Solver and world settings; the defaults are the ones the game is tuned with.
struct PhysicsSettings {
    Vector3 gravity{0, -9.81f, 0};  ///< units/s²
    int solverIterations = 10;      ///< constraint solver passes per step
    float erp = 0.2f;               ///< share of a shallow penetration corrected per step (adds velocity)
    /// Share of a deep penetration corrected per step by split impulse (moves, adds no velocity), so
    /// that cubes spawned overlapping part without flying off.
    float splitImpulseErp = 0.8f;
    float splitImpulseThreshold = -0.04f;  ///< penetrations deeper than this use split impulse
    /// Merge static, solid, axis-aligned box colliders that line up on a grid into rectangles
    /// (fewer Bullet objects: cheaper steps while bodies rest on them, faster board creation).
    bool mergeStaticBoxes = true;
};

/// The rigid-body world of a scene, over Bullet. Each fixed step it pushes transform changes of the
/// bodies into Bullet, steps once by the fixed step, writes dynamic bodies back to their transforms,
/// then calls OnTriggerEnter on the components of both objects of every new trigger overlap.
///
/// Kinematic triggers with a Rigidbody of their own (a board's holes) get their Bullet object only once
/// a dynamic body comes near or anything about them changes (moved, resized, made solid or dynamic,
/// read back): only dynamic bodies can enter them, so a board of thousands costs nothing to build
/// while the heap is elsewhere.
///
/// A dynamic body that has rested as long as Bullet asks of a sleeper falls asleep on its own even while
/// another part of its touching group moves: only moving bodies and those touching them are simulated,
/// resting bodies at the edge of that part hold still for the solve, and one pushed clearly harder than
/// it was while it last held still wakes. A touch spreads through a sleeping heap contact by contact.
///
/// Static box colliders that are solid, axis-aligned and share their bottom, top and material are
/// merged into as few rectangles as a row-then-column sweep finds; any change to one of them (moved,
/// resized, disabled, made a trigger, given a Rigidbody) rebuilds the rectangles at the next step.
class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    /// Physics runs before the other fixed-step systems.
    int order() const override { return -100; }
    void onFixedStep(float dt) override;

    const PhysicsSettings& settings() const;
    /// Applies new settings; static rectangles are rebuilt when merging is switched.
    void setSettings(const PhysicsSettings& s);

    /// Bullet collision objects in the world (merged rectangles count once; dormant volumes not at all).
    size_t bulletObjectCount() const;
    /// Static colliders drawn into merged rectangles, and the rectangles drawing them.
    size_t mergedColliderCount() const;
    size_t mergedRectangleCount() const;
    /// Trigger overlaps alive after the last step.
    size_t overlapCount() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    /// Removes and re-adds: for changes of kind (static, kinematic, dynamic) or of pooling.
    void refreshCollider(Collider& c);
    void colliderMaterialChanged(Collider& c);
    void colliderShapeChanged(Collider& c);
    void colliderTriggerChanged(Collider& c);
    void rigidbodyChanged(Rigidbody& rb);
    void queueMove(Rigidbody& rb);
    /// Gives a dormant volume its Bullet object now (no-op for any other record).
    void wake(PhysicsBody& b);

    std::unique_ptr<Impl> m;
};

}  // namespace te
