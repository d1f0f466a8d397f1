/*
 * Keeps a compound shape's boxes and derives its half extents and centre from their common
 * bounding box, recomputed on each call.
 */
#include "engine/physics/CompoundCollider.h"

#include <glm/common.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>

namespace te {

namespace {
void bounds(const std::vector<CompoundCollider::Box>& boxes, Vector3& lo, Vector3& hi) {
    lo = Vector3(1e30f), hi = Vector3(-1e30f);
    for (const CompoundCollider::Box& b : boxes) {
        const glm::mat3 m = glm::mat3_cast(b.rotation);
        const Vector3 h = glm::abs(b.size) * 0.5f;
        // Each turned axis adds its absolute share: size (2, 1, 1) turned 90° about z gives ext
        // (0.5, 1, 0.5).
        const Vector3 ext = glm::abs(m[0]) * h.x + glm::abs(m[1]) * h.y + glm::abs(m[2]) * h.z;
        lo = glm::min(lo, b.center - ext);
        hi = glm::max(hi, b.center + ext);
    }
}
}  // namespace

void CompoundCollider::setBoxes(std::vector<Box> boxes) {
    // Without at least one box, bounds() would return its inverted ±1e30 start values.
    if (boxes.empty()) boxes.push_back(Box{});
    for (Box& b : boxes) b.size = glm::abs(b.size);
    m_boxes = std::move(boxes);
    shapeChanged();
}

Vector3 CompoundCollider::localHalfExtents() const {
    Vector3 lo, hi;
    bounds(m_boxes, lo, hi);
    return (hi - lo) * 0.5f;
}

Vector3 CompoundCollider::localCenter() const {
    Vector3 lo, hi;
    bounds(m_boxes, lo, hi);
    return (hi + lo) * 0.5f;
}

}  // namespace te
