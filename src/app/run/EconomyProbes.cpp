#include "app/run/EconomyProbes.h"

#include "app/recording/RecordedFrame.h"
#include "app/run/TraceProbes.h"
#include "economy/Booster_Manager.h"
#include "economy/Offline_Manager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "level/WiperController.h"

namespace tessera {

void addEconomyProbes() {
    TraceProbes::add("popups", []() -> nlohmann::json {
        nlohmann::json shown = nlohmann::json::array();
        te::Scene* s = te::Scene::current();
        if (!s) return shown;
        for (const char* name : {"OfflineWindow", "BoosterWindow", "RewardWindow", "PlacementWindow",
                                 "PivotWindow", "ContinueWindow", "giftButton"})
            if (te::GameObject* go = s->find(name); go && go->activeInHierarchy()) shown.push_back(name);
        return shown;
    });
    TraceProbes::add("booster", []() -> nlohmann::json {
        Booster_Manager* b = Booster_Manager::instance;
        if (!b || b->boosters.empty()) return nullptr;
        nlohmann::json out = {{"isTicking", b->boosters[0].isTicking},
                              {"remainingDuration", floatToJson(b->boosters[0].remainingDuration)}};
        if (WiperController* w = WiperController::instance) {
            out["isBoosterActive"] = w->isBoosterActive;
            out["scale"] = floatToJson(w->transform().localScale().x);
        }
        return out;
    });
    TraceProbes::add("offline", []() -> nlohmann::json {
        Offline_Manager* o = Offline_Manager::instance;
        if (!o) return nullptr;
        te::Text* label = o->lbl_amount.get();
        return {{"amount", floatToJson(o->amount)},
                {"displayAmount", floatToJson(o->displayAmount)},
                {"lbl_amount", label ? label->text() : std::string()}};
    });
}

}  // namespace tessera
