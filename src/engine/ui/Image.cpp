/*
 * Turns an image into a single quad for the draw list, or none when it would be invisible. A
 * partial fill cuts the rectangle and the texture range by the same share, so the sprite is
 * cropped rather than squeezed.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiDrawList.h"

namespace te {

void Image::setFillAmount(float f) {
    // std::clamp would let NaN through, and the old amount stays instead.
    if (std::isnan(f)) return;
    m_fillAmount = std::clamp(f, 0.0f, 1.0f);
}

void Image::populate(UiDrawList& out, const UiFrame& frame, float alpha) const {
    const Color c = drawColor(alpha);
    if (c.a <= 0.0f) return;
    UiRect r = frame.rect;
    float u0 = 0, u1 = 1;
    if (type == Type::Filled) {
        if (m_fillAmount <= 0.0f) return;
        // With width 200 and fill 0.25, 50 units remain, and a left fill samples u from 0 to 0.25.
        const float w = r.width() * m_fillAmount;
        if (fillOrigin == FillOrigin::Left) {
            r.max.x = r.min.x + w;
            u1 = m_fillAmount;
        } else {
            r.min.x = r.max.x - w;
            u0 = 1.0f - m_fillAmount;
        }
    }
    const Vector2 corners[4] = {frame.screenPoint(r.min), frame.screenPoint({r.max.x, r.min.y}),
                                frame.screenPoint(r.max), frame.screenPoint({r.min.x, r.max.y})};
    if (sprite) {
        // The corners start at the bottom left with y up, while v is 1 at the bottom.
        const Vector2 uvs[4] = {{u0, 1}, {u1, 1}, {u1, 0}, {u0, 0}};
        out.addQuad(corners, uvs, c, sprite.get());
    } else {
        // Four equal UVs sample one white spot, leaving the plain colour.
        const Vector2 w = Font::defaultFont().whiteUv();
        const Vector2 uvs[4] = {w, w, w, w};
        out.addQuad(corners, uvs, c, nullptr);
    }
}

}  // namespace te
