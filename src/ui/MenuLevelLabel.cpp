/*
 * Compares the board's level with the last number shown on every LateUpdate, and rewrites the text
 * only when they differ.
 */
#include "ui/MenuLevelLabel.h"

#include "engine/ui/Text.h"
#include "level/Level_Creator.h"

namespace tessera {

void MenuLevelLabel::LateUpdate() {
    const Level_Creator* lc = Level_Creator::instance;
    te::Text* t = label.get();
    if (!lc || !t || lc->CurrentLevel == m_shown) return;
    m_shown = lc->CurrentLevel;
    t->setText(prefix + std::to_string(m_shown));
}

}  // namespace tessera
