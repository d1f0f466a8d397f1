/*
 * Keeps each object's pose relative to its parent and works out the world pose only when asked.
 * Pose setters store local values and finish with markDirty, which invalidates the caches of the
 * whole subtree; the const getters later rebuild them, pulling fresh values up the parent chain.
 * World setters first convert their argument into the parent's space, so the local fields remain
 * the single source of truth.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"

namespace te {

void Transform::markDirty() {
    // Every descendant is told, even one already dirty: its version and its watcher (physics) must
    // see each move of an ancestor.
    m_worldDirty = true;
    m_rotationDirty = true;
    hasChanged = true;
    ++m_version;
    // Called after this transform is marked but before its children are: a watcher may read this
    // transform's new pose here, while a child's cached one can still be the old.
    if (m_watcher) m_watcher->transformChanged(*this);
    for (Transform* c : m_children) c->markDirty();
}

void Transform::setLocalPosition(const Vector3& p) {
    m_localPosition = p;
    markDirty();
}
void Transform::setLocalRotation(const Quaternion& q) {
    // Normalised on every write, so rounding errors do not build up over repeated Rotate calls.
    m_localRotation = glm::normalize(q);
    markDirty();
}
void Transform::setLocalScale(const Vector3& s) {
    // Per-frame code often writes the scale it already has: that moves nothing.
    if (s == m_localScale) return;
    m_localScale = s;
    markDirty();
}
Vector3 Transform::localEulerAngles() const {
    return Rotation::ToEuler(m_localRotation);
}
void Transform::setLocalEulerAngles(const Vector3& d) {
    setLocalRotation(Rotation::Euler(d));
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (m_worldDirty) {
        // Applied right to left: scale, then rotation, then translation. With local position
        // (1,0,0), no rotation and scale 2, the point (1,0,0) becomes (2,0,0) and then (3,0,0).
        Matrix4 local = glm::translate(Matrix4(1.0f), m_localPosition) * glm::mat4_cast(m_localRotation) *
                        glm::scale(Matrix4(1.0f), m_localScale);
        m_world = m_parent ? m_parent->localToWorldMatrix() * local : local;
        m_worldDirty = false;
    }
    return m_world;
}

Vector3 Transform::position() const {
    if (!m_parent) return m_localPosition;
    // Column 3 of the matrix holds the translation. A root skips the matrix, as its local position
    // already is its world position.
    return Vector3(localToWorldMatrix()[3]);
}

void Transform::setPosition(const Vector3& p) {
    if (m_parent)
        m_localPosition = m_parent->InverseTransformPoint(p);
    else
        m_localPosition = p;
    markDirty();
}

Quaternion Transform::rotation() const {
    if (!m_parent) return m_localRotation;
    // Has its own flag because the matrix and the rotation are rebuilt independently; reading one
    // leaves the other dirty. The product with the parent comes first so that the local turn
    // happens inside the parent's frame.
    if (m_rotationDirty) {
        m_worldRotation = glm::normalize(m_parent->rotation() * m_localRotation);
        m_rotationDirty = false;
    }
    return m_worldRotation;
}

void Transform::setRotation(const Quaternion& q) {
    // Solves parent * local = q for local. With the parent turned 90 degrees about Y and q at 120
    // about Y, local becomes 30 about Y.
    m_localRotation = m_parent ? glm::normalize(glm::inverse(m_parent->rotation()) * q) : glm::normalize(q);
    markDirty();
}

void Transform::setPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (m_parent) {
        m_localPosition = m_parent->InverseTransformPoint(p);
        m_localRotation = glm::normalize(glm::inverse(m_parent->rotation()) * q);
    } else {
        m_localPosition = p;
        m_localRotation = glm::normalize(q);
    }
    markDirty();
}

Vector3 Transform::eulerAngles() const {
    return Rotation::ToEuler(rotation());
}
void Transform::setEulerAngles(const Vector3& d) {
    setRotation(Rotation::Euler(d));
}

Vector3 Transform::lossyScale() const {
    // Multiplied axis by axis: a parent at (2,2,2) and a local scale of (0.5,1,3) give (1,2,6).
    return m_parent ? m_parent->lossyScale() * m_localScale : m_localScale;
}

Vector3 Transform::forward() const {
    return rotation() * Vector3(0, 0, 1);
}
Vector3 Transform::up() const {
    return rotation() * Vector3(0, 1, 0);
}
Vector3 Transform::right() const {
    return rotation() * Vector3(1, 0, 0);
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    // w = 1 lets the translation apply. TransformDirection uses the rotation alone, so a direction
    // keeps its length.
    return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(world, 1.0f));
}
Vector3 Transform::TransformDirection(const Vector3& local) const {
    return rotation() * local;
}

void Transform::Translate(const Vector3& delta) {
    setPosition(position() + delta);
}
void Transform::Rotate(const Vector3& eulerDegrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    setLocalRotation(m_localRotation * Rotation::Euler(eulerDegrees));
}

void Transform::detachFromParent() {
    if (!m_parent) return;
    auto& sib = m_parent->m_children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    m_parent = nullptr;
}

bool Transform::isChildOf(const Transform& other) const {
    // Starts at this transform itself, so it counts as its own child; setParent relies on that to
    // refuse making a transform its own parent.
    for (const Transform* p = this; p; p = p->m_parent)
        if (p == &other) return true;
    return false;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && parent->isChildOf(*this)) return;  // would make a cycle: refuse, keep the old parent
    // World pose and activity are read before detaching, because all of them depend on the old
    // parent chain.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    const bool wasActive = m_owner->activeInHierarchy();
    detachFromParent();
    m_parent = parent;
    if (parent) parent->m_children.push_back(this);
    if (worldPositionStays) {
        if (parent) {
            m_localPosition = parent->InverseTransformPoint(wp);
            m_localRotation = glm::normalize(glm::inverse(parent->rotation()) * wr);
            const Vector3 ps = parent->lossyScale();
            // Undoes the new parent's scale per axis: world 6 under a parent of 2 gives local 3.
            // An axis where the parent is 0 cannot be divided out and takes the world value.
            m_localScale = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                   ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            m_localPosition = wp;
            m_localRotation = wr;
            m_localScale = ws;
        }
    }
    // Needed even when the local values were left alone, since under another parent they mean a
    // different world pose.
    markDirty();
    m_owner->onParentActivityChanged(wasActive);
}

int Transform::siblingIndex() const {
    if (!m_parent) return 0;
    const auto& sib = m_parent->m_children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!m_parent) return;
    auto& sib = m_parent->m_children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // Clamped after the removal, when the list is one shorter: among 4 siblings, setAsLastSibling
    // passes 4, which becomes 3, the end. Order does not affect the pose, so nothing is marked
    // dirty.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

Transform* Transform::find(std::string_view name) const {
    for (Transform* c : m_children)
        if (c->gameObject().name() == name) return c;
    return nullptr;
}

}  // namespace te
