#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace te {

class PhysicsWorld;
struct PhysicsBody;

/// How AddForce treats its vector.
enum class ForceMode : uint8_t {
    Force,           ///< newtons, spread over the next physics step (mass matters)
    Acceleration,    ///< units/s², spread over the next physics step (mass ignored)
    Impulse,         ///< newton-seconds, applied at once (mass matters)
    VelocityChange,  ///< units/s, applied at once whatever the mass
};

/// Axes a body may not move along or turn around; combine with |.
enum class RigidbodyConstraints : uint8_t {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePositionZ = 4,
    FreezeRotationX = 8,
    FreezeRotationY = 16,
    FreezeRotationZ = 32,
    FreezePosition = 7,
    FreezeRotation = 56,
    FreezeAll = 63,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

/// Makes its object a moving body. Dynamic bodies are moved by the physics step and write their pose
/// back to the transform after each step; kinematic bodies follow their transform (or MovePosition /
/// MoveRotation) and push dynamic bodies without being pushed. The body's shape is the collider on
/// the same object; a Rigidbody without an enabled collider is not simulated.
class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    /// kg; values not above 0 are ignored. Default 1.
    float mass() const { return m_mass; }
    void setMass(float kg);
    /// Linear drag per second (velocity shrinks by drag × dt each step). Default 0.
    float drag() const { return m_drag; }
    void setDrag(float d);
    /// Angular drag per second. Default 0.05.
    float angularDrag() const { return m_angularDrag; }
    void setAngularDrag(float d);
    /// Whether the world's gravity pulls this body. Default true.
    bool useGravity() const { return m_useGravity; }
    void setUseGravity(bool on);
    /// Switchable at run time. Turning a body kinematic stops it; turning it dynamic starts it at rest.
    bool isKinematic() const { return m_isKinematic; }
    void setIsKinematic(bool on);
    RigidbodyConstraints constraints() const { return m_constraints; }
    void setConstraints(RigidbodyConstraints c);

    /// World velocity in units/s.
    Vector3 velocity() const;
    /// Sets the velocity and wakes the body (kinematic bodies ignore it).
    void setVelocity(const Vector3& v);
    /// World angular velocity in radians/s.
    Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& w);
    /// Pushes the body's centre; wakes it. Kinematic bodies ignore forces.
    void AddForce(const Vector3& f, ForceMode mode = ForceMode::Force);

    /// Pose of the object's origin as the physics sees it (the transform's after each step).
    Vector3 position() const;
    Quaternion rotation() const;
    /// Moves the body to p at the next physics step; a kinematic body sweeps there and pushes what
    /// it meets, a dynamic one is placed there.
    void MovePosition(const Vector3& p);
    /// Turns the body to q at the next physics step, keeping its velocities.
    void MoveRotation(const Quaternion& q);

    /// Puts the body to sleep with zero velocities; it stays still until something touches it.
    void Sleep();
    /// Wakes a sleeping body.
    void WakeUp();
    bool IsSleeping() const;

    void Awake() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    /// m_body, its Bullet object made first if it was dormant.
    PhysicsBody* liveBody() const;
    PhysicsBody* m_body = nullptr;
    float m_mass = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_useGravity = true;
    bool m_isKinematic = false;
    bool m_sleepRequested = false;  // Sleep before the body entered the world
    bool m_hasMovePosition = false;
    bool m_hasMoveRotation = false;
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;
    Vector3 m_velocity{0, 0, 0};  // kept while the body is out of the world
    Vector3 m_angularVelocity{0, 0, 0};
    Vector3 m_movePosition{0, 0, 0};
    Quaternion m_moveRotation{1, 0, 0, 0};
};

}  // namespace te
