/*
 * Fits the four walls and the four return volumes around a board of W by H cells of size s,
 * centred on this object. The normal layout is set first; inner mode then replaces only the walls'
 * scales and keeps their positions.
 */
#include "level/boundary.h"

#include "engine/core/GameObject.h"

namespace tessera {

using te::Vector3;

namespace {
void set(const te::Ref<te::GameObject>& obj, const Vector3& scale, const Vector3& pos) {
    // An empty reference is skipped, so each piece is optional.
    if (te::GameObject* go = obj.get()) {
        go->transform().setLocalScale(scale);
        go->transform().setLocalPosition(pos);
    }
}
void rescale(const te::Ref<te::GameObject>& obj, const Vector3& scale) {
    if (te::GameObject* go = obj.get()) go->transform().setLocalScale(scale);
}
}  // namespace

void boundary::ApplyBoundary(float W, float H, float s) {
    transform().setLocalScale(Vector3(1, s, 1));
    // Includes both side margins so the top and bottom pieces cover the corners: margins of 1, W
    // 10 and s 0.5 give 6.
    const float span = (LeftMargin + W + RightMargin) * s;
    set(leftObj, {LeftMargin * s, 1, H * s}, {-W / 2 * s, 0, 0});
    set(rightObj, {RightMargin * s, 1, H * s}, {W / 2 * s, 0, 0});
    set(topObj, {span, 1, TopMargin * s}, {0, 0, H / 2 * s});
    set(bottomObj, {span, 1, BottomMargin * s}, {0, 0, -H / 2 * s});
    set(returnObjs[0], {s, 1, H * s}, {-W / 2 * s, 0, 0});
    set(returnObjs[1], {s, 1, H * s}, {W / 2 * s, 0, 0});
    set(returnObjs[2], {span, 1, s}, {0, 0, H / 2 * s});
    set(returnObjs[3], {span, 1, s}, {0, 0, -H / 2 * s});
    if (!isInnerMode) return;
    // Inner margins are world lengths from the board's centre, not cells: 8 with W 10 and s 1
    // leaves 3. They must exceed half the board, or the scale drops to zero or below.
    rescale(leftObj, {Inner_LeftMargin - W / 2 * s, 1, H * s});
    rescale(rightObj, {Inner_RightMargin - W / 2 * s, 1, H * s});
    rescale(topObj, {Inner_LeftMargin + Inner_RightMargin, 1, Inner_TopMargin - H / 2 * s});
    rescale(bottomObj, {Inner_LeftMargin + Inner_RightMargin, 1, Inner_BottomMargin - H / 2 * s});
}

}  // namespace tessera
