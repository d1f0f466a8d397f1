#pragma once
// A Bullet rigid body that the world can make immovable for one solve. Private to the physics module.
#include <btBulletDynamicsCommon.h>

#include <cstdint>

namespace te::detail {

/// Every body of the engine's world is one (BodyPool makes them). While frozen the body has no mass,
/// so the solver treats it as fixed ground: bodies that touch a resting one lean on it instead of
/// shoving a body that is not simulated this step.
class RestingBody : public btRigidBody {
public:
    using btRigidBody::btRigidBody;

    /// The body behind a pointer of the engine's world.
    static RestingBody& of(btRigidBody& b) { return static_cast<RestingBody&>(b); }
    static const RestingBody& of(const btRigidBody& b) { return static_cast<const RestingBody&>(b); }

    /// Bullet's setMassProps, remembered so that thaw() restores exactly these values.
    void setMass(btScalar mass, const btVector3& inertia) {
        m_mass = mass;
        m_inertia = inertia;
        setMassProps(mass, inertia);
    }
    void freeze() {
        m_frozen = true;
        setMassProps(0, btVector3(0, 0, 0));
    }
    void thaw() {
        m_frozen = false;
        setMassProps(m_mass, m_inertia);
        updateInertiaTensor();
    }
    bool frozen() const { return m_frozen; }
    btScalar mass() const { return m_mass; }

    btScalar bore = 0;   ///< strongest single push taken at this step while simulated at rest
    btScalar held = 0;   ///< the same at its last simulated step: what it holds without moving
    uint8_t pushed = 0;  ///< steps for which a push it took while frozen counts it as moving
    int8_t hops = -1;    ///< contacts from the nearest moving body at the last step; -1 further

private:
    btScalar m_mass = 0;
    btVector3 m_inertia{0, 0, 0};
    bool m_frozen = false;
};

}  // namespace te::detail
