#pragma once
// What the bot's planning and driving share: plane geometry on the board (x, z as a 2-vector), the
// size of a loose cube, and which cubes are still in play.
#include <algorithm>
#include <cstdlib>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Types.h"
#include "engine/physics/BoxCollider.h"
#include "level/Level_Creator.h"

namespace tessera::autoplay {

using V2 = te::Vector2;

// Half the size of a loose cube, and how far behind its centre the scooper's centre is at contact.
constexpr float kCubeHalf = 0.48f;
// Half the width of the scooper's blade at its normal size, which the bot's costs were set for.
constexpr float kNormalHalfWidth = 1.3f;
// Filled holes are level with the board (a lid covers them): crossing one costs a little, to prefer
// clean pushes.
constexpr float kFilledCost = 0.5f;
// A cube sent back by a wall must still be pushed from wherever it lands.
constexpr float kWallCost = 6.0f;

inline V2 flat(const te::Vector3& v) {
    return {v.x, v.z};
}

// To the left of a heading on the ground plane (x right, z forward).
inline V2 leftOf(V2 d) {
    return {-d.y, d.x};
}

inline V2 unit(V2 d, V2 fallback = V2(0, 1)) {
    const float len = glm::length(d);
    return len > 1e-4f ? d / len : fallback;
}

// The loose cubes of the level into `out`, which keeps its storage from call to call.
inline void looseCubes(Level_Creator& lc, std::vector<te::GameObject*>& out) {
    out.clear();
    if (te::GameObject* holder = lc.GeneratedCubeParent.get())
        for (te::Transform* t : holder->transform().children()) out.push_back(&t->gameObject());
}

// A cube still in play: active, colliding, and on the board's surface rather than down a hole or
// on top of another cube (that one falls when the one beneath it is pushed).
inline bool usable(te::GameObject* cube) {
    if (!cube || !cube->activeSelf()) return false;
    auto* bc = cube->getComponent<te::BoxCollider>();
    const float y = cube->transform().position().y;
    return bc && bc->enabled() && y > 0.6f && y < 1.4f;
}

// Whether the segment a-b keeps at least `clearance` from p.
inline bool clearOf(V2 a, V2 b, V2 p, float clearance) {
    const V2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 1e-6f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(a + ab * t, p) >= clearance;
}

inline bool debugging() {
    static const bool on = std::getenv("BOTDBG") != nullptr;
    return on;
}

}  // namespace tessera::autoplay
