// The bot and the collection's windows: a window that opened on its own (a retention gift opens the
// garage) is closed with its own close button, as a player would, before the bot plays on.
#include <vector>

#include "app/bot/AutoplayBot.h"
#include "collection/Character_cls_New.h"
#include "collection/Characters_cls.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/Velo_Events.h"

namespace tessera {

namespace {

te::Button* closeButtonOf(Velo_Events* window) {
    if (!window || !window->gameObject().activeInHierarchy() || window->isClosing()) return nullptr;
    std::vector<te::Button*> buttons;
    window->gameObject().getComponentsInChildren<te::Button>(buttons);
    for (te::Button* b : buttons)
        if (const te::Transform* holder = b->transform().parent();
            holder && holder->gameObject().name() == "closeButton" && b->interactable())
            return b;
    return nullptr;
}

}  // namespace

bool AutoplayBot::closeCollections() {
    Velo_Events* windows[] = {Character_cls_New::instance ? Character_cls_New::instance->new_character_Velo.get() : nullptr,
                              Characters_cls::instance ? Characters_cls::instance->character_Velo.get() : nullptr};
    for (Velo_Events* w : windows) {
        te::Button* close = closeButtonOf(w);
        if (!close) continue;
        if (m_down) {
            release();
            return true;
        }
        auto* rt = close->getComponent<te::RectTransform>();
        if (!rt) continue;
        tap(rt->frame().screenBounds().center());
        return true;
    }
    return false;
}

}  // namespace tessera
