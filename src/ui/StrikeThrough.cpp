#include "ui/StrikeThrough.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tessera {

void StrikeThrough::LateUpdate() {
    te::Text* t = label.get();
    te::RectTransform* rt = line.get();
    if (!t || !rt) return;
    const float box = te::RectTransform::frameOf(t->gameObject()).rect.width();
    const float letters = t->layout().width;
    // Where the letters start in the label, by its alignment's column.
    const int col = static_cast<int>(t->alignment) % 3;
    const float left = col == 0 ? 0 : col == 1 ? (box - letters) / 2 : box - letters;
    rt->sizeDelta.x = letters + 2 * overhang;
    // The caption changes only with its text or language: an unchanged place is not written again,
    // which would mark the line's transform for recomputing every frame.
    if (rt->anchoredPosition().x != left - overhang)
        rt->setAnchoredPosition({left - overhang, rt->anchoredPosition().y});
}

}  // namespace tessera
