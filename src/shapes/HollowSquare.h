#pragma once
// Authoring aid: lays out a rectangular frame from four bars and four corner pieces.
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace te {
class Transform;
}

namespace tessera {

class HollowSquare : public te::Component {
public:
    float Shape_Width = 4;
    float Shape_Height = 8;
    float Thickness_Width = 1;
    float Thickness_Height = 1;
    te::Transform* LeftBar = nullptr;
    te::Transform* RightBar = nullptr;
    te::Transform* TopBar = nullptr;
    te::Transform* BottomBar = nullptr;
    te::Transform* TopLeftArch = nullptr;
    te::Transform* TopRightArch = nullptr;
    te::Transform* BottomLeftArch = nullptr;
    te::Transform* BottomRightArch = nullptr;

    /// Places and sizes the eight pieces from the width, height and thicknesses.
    void GenerateShape();
    /// Rewrites only the thickness: y scale of the bars, z scale of the corners.
    void AssignHeight();
    /// Puts every piece back at the origin with unit scale.
    void ResetVar();
};

}  // namespace tessera
