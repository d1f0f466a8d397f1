#pragma once
// Four wall pieces fitted around the board of the current level.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace te {
class GameObject;
}

namespace tessera {

class boundary : public te::Component {
public:
    te::Ref<te::GameObject> leftObj, rightObj, topObj, bottomObj;
    bool isInnerMode = false;
    float LeftMargin = 2, RightMargin = 2, TopMargin = 2, BottomMargin = 2;
    float Inner_LeftMargin = 2, Inner_RightMargin = 2, Inner_TopMargin = 2, Inner_BottomMargin = 2;
    float grid_width = 1, grid_height = 1, cubeScale = 1;
    /// Optional holders of the cube-return volumes of the walls (left, right, top, bottom): each is
    /// laid on its wall's board edge, scaled to its wall's length, and to the cell size across it.
    te::Ref<te::GameObject> returnObjs[4];

    /// Lays the walls around a board of W x H cells of size s, centred on this object.
    void ApplyBoundary(float W, float H, float s);
    /// Authoring command: ApplyBoundary with this component's own board size.
    void ApplyBoundary_Editor() { ApplyBoundary(grid_width, grid_height, cubeScale); }
};

}  // namespace tessera
