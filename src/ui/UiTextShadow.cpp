/*
 * Copies a label's state onto its shadow in one pass and hides the shadow when the label is
 * missing, inactive or empty.
 */
#include "ui/UiTextShadow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace tessera {

void UiTextShadow::LateUpdate() {
    te::Text* s = shadow.get();
    if (!s) return;
    te::Text* src = source.get();
    const bool visible = src && src->isActiveAndEnabled() && !src->text().empty();
    s->setEnabled(visible);
    if (!visible) return;
    if (s->text() != src->text()) s->setText(src->text());
    s->fontSize = src->fontSize;
    // Just the alpha follows the label; the shadow keeps its own red, green and blue. A label
    // alpha of 0.8 gives 0.28 at the default strength.
    s->color.a = src->color.a * strength;
}

}  // namespace tessera
