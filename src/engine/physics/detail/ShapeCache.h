#pragma once
// Box shapes shared by size. Private to the physics module.
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <tuple>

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

    /// A shape of these half extents (absolute values, at least kMinHalfExtent), counted once more.
    btBoxShape* acquire(Vector3 half);
    /// Counts a shape of acquire() once less (null is ignored).
    void release(btBoxShape* s);

private:
    using Key = std::tuple<float, float, float>;
    struct Entry {
        std::unique_ptr<btBoxShape> shape;
        int refs = 0;
        Key key;
    };
    std::map<Key, Entry> m_entries;  // nodes stay put, so shapes can point at their entry
};

}  // namespace te::detail
