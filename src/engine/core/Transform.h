#pragma once
#include <string_view>
#include <vector>

#include "engine/math/Types.h"

namespace te {

class GameObject;
class Transform;

/// Hears of every change of a watched transform's world pose or scale (its own or an ancestor's), so
/// an engine system need not poll thousands of transforms each step.
class TransformWatcher {
public:
    virtual ~TransformWatcher() = default;
    virtual void transformChanged(Transform& t) = 0;
};

/// Position, rotation and scale of an object, relative to its parent. World values are derived
/// on demand and cached until the transform or an ancestor changes.
class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *m_owner; }

    // Local values.
    const Vector3& localPosition() const { return m_localPosition; }
    void setLocalPosition(const Vector3& p);
    const Quaternion& localRotation() const { return m_localRotation; }
    void setLocalRotation(const Quaternion& q);
    const Vector3& localScale() const { return m_localScale; }
    void setLocalScale(const Vector3& s);
    /// Local Euler angles in degrees, each in [0, 360).
    Vector3 localEulerAngles() const;
    void setLocalEulerAngles(const Vector3& degrees);

    // World values.
    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void setEulerAngles(const Vector3& degrees);
    /// World scale, ignoring any skew from rotated, non-uniformly scaled parents.
    Vector3 lossyScale() const;
    /// Sets position and rotation in one go (cheaper than two calls).
    void setPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const;
    Vector3 up() const;
    Vector3 right() const;

    /// Local-to-world matrix (translation, rotation, scale of every ancestor).
    const Matrix4& localToWorldMatrix() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const;
    /// Moves by delta in world space.
    void Translate(const Vector3& delta);
    /// Turns by Euler angles around the local axes.
    void Rotate(const Vector3& eulerDegrees);

    // Hierarchy.
    Transform* parent() const { return m_parent; }
    /// Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(m_children.size()); }
    Transform* child(int i) const { return m_children[static_cast<size_t>(i)]; }
    const std::vector<Transform*>& children() const { return m_children; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(static_cast<int>(m_parent ? m_parent->m_children.size() : 0)); }
    void setAsFirstSibling() { setSiblingIndex(0); }
    /// Direct child by name, or nullptr.
    Transform* find(std::string_view name) const;
    bool isChildOf(const Transform& other) const;

    /// Set on every change of this transform or an ancestor; cleared by whoever watches it.
    bool hasChanged = true;
    /// Bumped on every change of the world transform: cheap change detection for systems.
    uint32_t version() const { return m_version; }
    /// The one watcher of this transform (the physics world, for objects with colliders), or nullptr.
    TransformWatcher* watcher() const { return m_watcher; }
    void setWatcher(TransformWatcher* w) { m_watcher = w; }

private:
    friend class GameObject;
    friend class Scene;
    void markDirty();
    void detachFromParent();

    GameObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<Transform*> m_children;
    Vector3 m_localPosition{0, 0, 0};
    Quaternion m_localRotation{1, 0, 0, 0};
    Vector3 m_localScale{1, 1, 1};
    mutable Matrix4 m_world{1.0f};
    // World rotation, remembered like the matrix: a board of cells asks it once per cell and
    // would otherwise walk (and renormalise) every ancestor each time.
    mutable Quaternion m_worldRotation{1, 0, 0, 0};
    mutable bool m_worldDirty = true;
    mutable bool m_rotationDirty = true;
    uint32_t m_version = 0;
    TransformWatcher* m_watcher = nullptr;
};

}  // namespace te
