#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace te {

/// A volume made of several boxes that move as one body (a shape with a lip or a hollow that one box
/// cannot give). Each box is placed in the object's own frame and scaled with the object.
class CompoundCollider : public Collider {
public:
    /// One box of the volume, in the object's frame before its scale.
    struct Box {
        Vector3 center{0, 0, 0};
        Vector3 size{1, 1, 1};            ///< edge lengths; negative values are taken as positive
        Quaternion rotation{1, 0, 0, 0};  ///< turns the box about its centre
    };

    const std::vector<Box>& boxes() const { return m_boxes; }
    /// Replaces the boxes; takes effect at the next physics step. An empty list is one unit box.
    void setBoxes(std::vector<Box> boxes);

    /// Half extents of the box bounding all the boxes, in the object's frame before its scale.
    Vector3 localHalfExtents() const override;
    /// Centre of that bounding box: the body's centre of mass.
    Vector3 localCenter() const override;

private:
    std::vector<Box> m_boxes{Box{}};
};

}  // namespace te
