/*
 * Frames a rectangle in the local xz plane by setting only the local position and scale of eight
 * pieces, so their rotations must already be right. GenerateShape starts from a reset, while
 * AssignHeight can follow later without moving any piece.
 */
#include "shapes/HollowSquare.h"

#include "engine/core/Transform.h"

namespace tessera {

using te::Vector3;

namespace {
// An unassigned piece is skipped, so a partly wired frame still lays out the rest.
void place(te::Transform* t, const Vector3& pos, const Vector3& scale) {
    if (!t) return;
    t->setLocalPosition(pos);
    t->setLocalScale(scale);
}
}  // namespace

void HollowSquare::ResetVar() {
    for (te::Transform* t :
         {LeftBar, RightBar, TopBar, BottomBar, TopLeftArch, TopRightArch, BottomLeftArch, BottomRightArch})
        place(t, Vector3(0), Vector3(1));
}

void HollowSquare::GenerateShape() {
    ResetVar();
    const float W = Shape_Width, H = Shape_Height, t = Thickness_Width, d = Thickness_Height;
    // Bars carry their length in z scale, the top and bottom ones too. With the default 4 by 8 and
    // thickness 1, the left bar sits at x = -4 with z scale 7.
    place(LeftBar, {-W / 2 - 2 * t, 0, 0}, {t, d, H - t});
    place(RightBar, {W / 2 + 2 * t, 0, 0}, {t, d, H - t});
    place(TopBar, {0, 0, H / 2 + 2 * t}, {t, d, W - t});
    place(BottomBar, {0, 0, -H / 2 - 2 * t}, {t, d, W - t});
    place(TopLeftArch, {-W / 2 - t, 0, H / 2 + t}, {t, t, d});
    place(TopRightArch, {W / 2 + t, 0, H / 2 + t}, {t, t, d});
    place(BottomLeftArch, {-W / 2 - t, 0, -H / 2 - t}, {t, t, d});
    place(BottomRightArch, {W / 2 + t, 0, -H / 2 - t}, {t, t, d});
}

void HollowSquare::AssignHeight() {
    const float d = Thickness_Height;
    for (te::Transform* bar : {LeftBar, RightBar, TopBar, BottomBar}) {
        if (!bar) continue;
        Vector3 s = bar->localScale();
        bar->setLocalScale({s.x, d, s.z});
    }
    for (te::Transform* corner : {TopLeftArch, TopRightArch, BottomLeftArch, BottomRightArch}) {
        if (!corner) continue;
        Vector3 s = corner->localScale();
        corner->setLocalScale({s.x, s.y, d});
    }
}

}  // namespace tessera
