#pragma once
// Merging of static grid cells into rectangles: plain geometry, no physics engine involved.
#include <vector>

namespace te::detail {

/// Draws axis-aligned boxes that line up on a grid into as few boxes as a row-then-column sweep finds:
/// runs along x of boxes sharing their z extent, then runs along z of those sharing their x extent.
/// Only boxes of one band (bottom, top, friction, restitution) merge; boxes that touch or overlap
/// (within 1e-4) join, boxes with a gap between them do not.
class StaticBoxMerger {
public:
    /// A world box and its material.
    struct Box {
        float minX, maxX, minY, maxY, minZ, maxZ;
        float friction, restitution;
        bool operator==(const Box&) const = default;
    };

    /// The merged boxes, in the order the sweep opens them; any input order gives the same result.
    static std::vector<Box> merge(std::vector<Box> boxes);
};

}  // namespace te::detail
