// The bot and the economy's windows: it gets past each as a player would. It collects the offline
// earnings once they are counted up, takes the booster for its video, takes the free doubling of a
// level reward and otherwise collects it, and lets a continue offer go.
#include "app/bot/AutoplayBot.h"

#include "economy/Coin_Earn_Manager.h"
#include <cstring>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/Velo_Events.h"

namespace tessera {

namespace {

bool closing(te::GameObject& window) {
    auto* ev = window.getComponent<Velo_Events>();
    return ev && ev->isClosing();
}

}  // namespace

te::GameObject* AutoplayBot::named(const char* name) {
    for (const Named& n : m_named)
        if (n.name == name || std::strcmp(n.name, name) == 0) return n.object.get();
    te::GameObject* go = scene().findAny(name);
    m_named.push_back({name, te::Ref<te::GameObject>(go)});
    return go;
}

bool AutoplayBot::passEconomyWindows() {
    auto shown = [this](const char* name) -> te::GameObject* {
        te::GameObject* go = named(name);
        return go && go->activeInHierarchy() ? go : nullptr;
    };
    const char* button = nullptr;
    te::GameObject* window = nullptr;
    if ((window = shown("OfflineWindow"))) {
        button = shown("buttons_window") ? "offlineCollect" : nullptr;
    } else if ((window = shown("BoosterWindow"))) {
        button = "boosterWatch";
    } else if ((window = shown("RewardWindow"))) {
        button = Coin_Earn_Manager::isFreeDoubleEarn ? "rewardDouble" : "rewardCollect";
    } else if ((window = shown("ContinueWindow"))) {
        button = "continueCancel";
    }
    if (!window) return false;
    if (m_down) {
        release();
        return true;
    }
    // One press at a time, and none into a window that is on its way out.
    const float now = te::Time::unscaledTime();
    if (!button || closing(*window) || now < m_nextWindowTap) return true;
    te::GameObject* holder = shown(button);
    auto* b = holder ? holder->getComponentInChildren<te::Button>() : nullptr;
    auto* rt = b ? b->getComponent<te::RectTransform>() : nullptr;
    if (!rt) return true;
    m_nextWindowTap = now + 0.5f;
    tap(rt->screenPosition());
    return true;
}

}  // namespace tessera
