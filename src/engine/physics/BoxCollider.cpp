/*
 * Stores the box's size and centre first, then reports the change through shapeChanged.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

namespace te {

void BoxCollider::setSize(const Vector3& s) {
    m_size = glm::abs(s);
    shapeChanged();
}

void BoxCollider::setCenter(const Vector3& c) {
    m_center = c;
    shapeChanged();
}

}  // namespace te
