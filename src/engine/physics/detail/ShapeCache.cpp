#include "engine/physics/detail/ShapeCache.h"

#include <algorithm>

#include "engine/physics/detail/BulletConvert.h"

namespace te::detail {

namespace {
constexpr float kDefaultMargin = 0.04f;  // Bullet's own, kept for boxes large enough
}  // namespace

ShapeCache::ShapeCache() = default;
ShapeCache::~ShapeCache() = default;

btBoxShape* ShapeCache::acquire(Vector3 half) {
    half = glm::max(glm::abs(half), Vector3(kMinHalfExtent));
    Entry& e = m_entries[{half.x, half.y, half.z}];
    if (!e.shape) {
        e.shape = std::make_unique<btBoxShape>(toBt(half));
        // Bullet keeps the margin inside the box; a margin above the half extent would turn it inside out.
        const float smallest = std::min(half.x, std::min(half.y, half.z));
        e.shape->setMargin(std::min(kDefaultMargin, smallest * 0.5f));
        e.key = {half.x, half.y, half.z};
        e.shape->setUserPointer(&e);
    }
    ++e.refs;
    return e.shape.get();
}

void ShapeCache::release(btBoxShape* s) {
    if (!s) return;
    auto* e = static_cast<Entry*>(s->getUserPointer());
    if (--e->refs == 0) m_entries.erase(e->key);
}

}  // namespace te::detail
