/*
 * Hands out Bullet shapes and takes them all back through one release(). Boxes are counted in a
 * map keyed by their clamped half extents; a compound holds one count of a box for each part that
 * uses it. Each box's user pointer leads back to its map entry, so no other code may overwrite it.
 */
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
        // A smallest half extent of 0.02 gets a margin of 0.01; from 0.08 up the default 0.04
        // stays.
        e.shape->setMargin(std::min(kDefaultMargin, smallest * 0.5f));
        e.key = {half.x, half.y, half.z};
        e.shape->setUserPointer(&e);
    }
    ++e.refs;
    return e.shape.get();
}

btCompoundShape* ShapeCache::makeCompound(const std::vector<Part>& parts) {
    auto owned = std::make_unique<btCompoundShape>(false, static_cast<int>(parts.size()));
    for (const Part& p : parts)
        owned->addChildShape(btTransform(toBt(p.rotation), toBt(p.center)), acquire(p.half));
    btCompoundShape* s = owned.get();
    m_compounds.emplace(s, std::move(owned));
    return s;
}

void ShapeCache::release(btCollisionShape* s) {
    if (!s) return;
    if (s->isCompound()) {
        auto it = m_compounds.find(static_cast<btCompoundShape*>(s));
        if (it == m_compounds.end()) return;
        btCompoundShape& c = *it->second;
        // The children go back first, while the compound still lists them; two equal parts give
        // back two counts.
        for (int i = 0; i < c.getNumChildShapes(); ++i) release(c.getChildShape(i));
        m_compounds.erase(it);
        return;
    }
    auto* e = static_cast<Entry*>(s->getUserPointer());
    if (--e->refs == 0) m_entries.erase(e->key);
}

}  // namespace te::detail
