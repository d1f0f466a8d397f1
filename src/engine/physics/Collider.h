#pragma once
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace te {

class Rigidbody;
class PhysicsWorld;
struct PhysicsBody;

/// Base of the collision volumes. A collider whose object has no Rigidbody is static; one whose
/// object has a Rigidbody is that body's shape. A disabled collider, or one on an inactive object,
/// takes part in no contact from that moment on (it leaves the Bullet world at once).
class Collider : public Component {
public:
    ~Collider() override;

    /// A trigger reports overlaps (OnTriggerEnter) and pushes nothing.
    bool isTrigger() const { return m_isTrigger; }
    /// Switchable at run time; takes effect at the next physics step.
    void setIsTrigger(bool on);
    /// Friction coefficient (Bullet multiplies the two values of a contact); default 0.6.
    float friction() const { return m_friction; }
    void setFriction(float f);
    /// Restitution in 0 … 1 (Bullet multiplies the two values of a contact); default 0.
    float bounciness() const { return m_bounciness; }
    void setBounciness(float b);

    /// The Rigidbody this collider moves with, or nullptr for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// Half extents of the volume in the object's own frame, before the object's scale.
    virtual Vector3 localHalfExtents() const = 0;
    /// Centre of the volume in the object's own frame, before the object's scale.
    virtual Vector3 localCenter() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Subclasses call this when their shape (size, centre) changes.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    PhysicsBody* m_body = nullptr;
    bool m_isTrigger = false;
    float m_friction = 0.6f;
    float m_bounciness = 0.0f;
};

}  // namespace te
