#pragma once
// A thin return volume along the inner face of one wall. A loose cube pushed against a wall can
// only slide along it, and one in a corner can never be pushed out again; with one cube per hole the
// level could then not be finished. The volume lifts such a cube back into the open field and lets
// it drop: at the board's centre, where there is room all round to get behind it, unless the
// scooper is near it or a cube lies there; else at the point half-way to a corner farthest from the
// scooper that no other loose cube stands on.
#include "engine/core/Component.h"
#include "engine/math/Types.h"

#include <vector>

class WallReturn : public te::Component {
public:
    /// Height above the board's surface at which a returned cube is let go.
    float dropHeight = 1.5f;
    /// Top of the board's surface in world units.
    float surfaceY = 0.5f;

    void OnTriggerEnter(te::Collider& other) override;

    /// Where a returned cube goes. `centre` is the board's centre, `halfSize` half its extent on the
    /// ground plane (x, z); spots within `clearance` of a cube in `occupied` are passed over unless
    /// all are taken.
    static te::Vector3 dropPoint(te::Vector3 centre, te::Vector2 halfSize, te::Vector3 scooper,
                                 const std::vector<te::Vector3>& occupied, float clearance);
};
