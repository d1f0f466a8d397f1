// The bot answers the game's own pop-up windows as a player would, with a tap on their buttons.
#include "app/bot/AutoplayBot.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/Custom_Android_Rating.h"
#include "ui/Velo_Events.h"

namespace tessera {

bool AutoplayBot::answerPopups() {
    // The rating window covers the board: "not now", and on with the game.
    const Custom_Android_Rating* rating = Custom_Android_Rating::instace;
    const Velo_Events* window = rating ? rating->velo_window.get() : nullptr;
    if (!window || !window->gameObject().activeInHierarchy() || window->isClosing()) return false;
    if (m_down) {
        release();
        return true;
    }
    const float now = te::Time::unscaledTime();
    if (now < m_nextPopupTap) return true;
    m_nextPopupTap = now + 0.5f;
    te::GameObject* notNow = nullptr;
    std::vector<te::Button*> buttons;
    window->gameObject().getComponentsInChildren<te::Button>(buttons);
    for (te::Button* b : buttons)
        if (b->gameObject().name() == "notNowButton") notNow = &b->gameObject();
    auto* rt = notNow ? notNow->getComponent<te::RectTransform>() : nullptr;
    if (!rt) return true;
    tap(rt->screenPosition());
    return true;
}

}  // namespace tessera
