/*
 * Writes the label only when the level number changes; m_shown waits for a label to exist, so one
 * assigned later still gets its text.
 */
#include "ui/MenuLevelLabel.h"

#include "engine/ui/Text.h"
#include "ui/PlayedLevel.h"

namespace tessera {

void MenuLevelLabel::LateUpdate() {
    const std::optional<int> level = PlayedLevel::Get();
    te::Text* t = label.get();
    if (!level || !t || *level == m_shown) return;
    m_shown = *level;
    t->setText(prefix + std::to_string(m_shown));
}

}  // namespace tessera
