/*
 * Mixes a widget's colour on a copy, leaving both stored colours unchanged.
 */
#include "engine/ui/Graphic.h"

namespace te {

Color Graphic::drawColor(float groupAlpha) const {
    Color c = color * tint;
    c.a *= groupAlpha;
    return c;
}

}  // namespace te
