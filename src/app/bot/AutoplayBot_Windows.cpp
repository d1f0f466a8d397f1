// The bot and the economy's windows: it gets past each as a player would. It collects the offline
// earnings once they are counted up, takes the booster for its video, takes the free doubling of a
// level reward and otherwise collects it, and lets a continue offer go.
#include "app/bot/AutoplayBot.h"

#include "economy/Coin_Earn_Manager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/Velo_Events.h"

namespace tessera {

namespace {

te::GameObject* shown(te::Scene& scene, const char* name) {
    te::GameObject* go = scene.find(name);
    return go && go->activeInHierarchy() ? go : nullptr;
}

bool closing(te::GameObject& window) {
    auto* ev = window.getComponent<Velo_Events>();
    return ev && ev->isClosing();
}

}  // namespace

bool AutoplayBot::passEconomyWindows() {
    te::Scene& s = scene();
    const char* button = nullptr;
    te::GameObject* window = nullptr;
    if ((window = shown(s, "OfflineWindow"))) {
        button = shown(s, "buttons_window") ? "offlineCollect" : nullptr;
    } else if ((window = shown(s, "BoosterWindow"))) {
        button = "boosterWatch";
    } else if ((window = shown(s, "RewardWindow"))) {
        button = Coin_Earn_Manager::isFreeDoubleEarn ? "rewardDouble" : "rewardCollect";
    } else if ((window = shown(s, "ContinueWindow"))) {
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
    te::GameObject* holder = shown(s, button);
    auto* b = holder ? holder->getComponentInChildren<te::Button>() : nullptr;
    auto* rt = b ? b->getComponent<te::RectTransform>() : nullptr;
    if (!rt) return true;
    m_nextWindowTap = now + 0.5f;
    press(rt->screenPosition());
    m_releaseFrames = 1;
    release();
    return true;
}

}  // namespace tessera
