#pragma once
// Box shapes shared by size, and the compound shapes made of them. Private to the physics module.
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/math/Types.h"

namespace te::detail {

/// Boxes of equal size share one shape, as a hand-built Bullet world would: less memory to walk
/// through in the narrow phase. Shapes are counted: the last release frees one.
class ShapeCache {
public:
    /// The smallest half extent a shape gets: a box scaled to nothing still needs a valid shape.
    static constexpr float kMinHalfExtent = 1e-4f;

    ShapeCache();
    ~ShapeCache();
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    /// A box of one part of a compound: half extents and pose in the body's frame, already scaled.
    struct Part {
        Vector3 half{0.5f, 0.5f, 0.5f};
        Vector3 center{0, 0, 0};
        Quaternion rotation{1, 0, 0, 0};
    };

    /// A shape of these half extents (absolute values, at least kMinHalfExtent), counted once more.
    btBoxShape* acquire(Vector3 half);
    /// A compound of these boxes, its own (compounds are not shared); its boxes come from the cache.
    btCompoundShape* makeCompound(const std::vector<Part>& parts);
    /// Counts a shape of acquire() once less, or frees a compound of makeCompound (null is ignored).
    void release(btCollisionShape* s);

private:
    using Key = std::tuple<float, float, float>;
    struct Entry {
        std::unique_ptr<btBoxShape> shape;
        int refs = 0;
        Key key;
    };
    std::map<Key, Entry> m_entries;  // nodes stay put, so shapes can point at their entry
    std::unordered_map<btCompoundShape*, std::unique_ptr<btCompoundShape>> m_compounds;
};

}  // namespace te::detail
