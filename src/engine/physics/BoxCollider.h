#pragma once
#include "engine/physics/Collider.h"

namespace te {

/// A box volume: `size` and `center` in the object's own frame, scaled with the object.
class BoxCollider : public Collider {
public:
    /// Edge lengths before the object's scale; default (1, 1, 1). Negative values are taken as positive.
    const Vector3& size() const { return m_size; }
    void setSize(const Vector3& s);
    /// Centre offset from the object's origin, before the object's scale; default (0, 0, 0).
    const Vector3& center() const { return m_center; }
    void setCenter(const Vector3& c);

    Vector3 localHalfExtents() const override { return m_size * 0.5f; }
    Vector3 localCenter() const override { return m_center; }

private:
    Vector3 m_size{1, 1, 1};
    Vector3 m_center{0, 0, 0};
};

}  // namespace te
