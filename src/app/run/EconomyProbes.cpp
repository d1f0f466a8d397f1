/*
 * Registers callbacks that turn the state of the economy objects into JSON values for the trace.
 * FrameTracer samples the probes at the end of a frame. The callbacks capture nothing and look up
 * the current scene or the singletons on every call, so they hold no pointer that a scene change
 * could leave dangling. An object that does not exist shows up as null, an empty array or a
 * missing key, depending on the probe.
 */
#include "app/run/EconomyProbes.h"

#include "app/recording/RecordedFrame.h"
#include "app/run/TraceProbes.h"
#include "collection/Characters_cls.h"
#include "economy/Booster_Manager.h"
#include "economy/Gift_Manager.h"
#include "economy/Offline_Manager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/Velo_Events.h"
#include "level/WiperController.h"

namespace tessera {

void addEconomyProbes() {
    TraceProbes::add("popups", []() -> nlohmann::json {
        nlohmann::json shown = nlohmann::json::array();
        te::Scene* s = te::Scene::current();
        if (!s) return shown;
        // The result follows the order of this list, not the order in which the windows opened.
        for (const char* name : {"OfflineWindow", "BoosterWindow", "RewardWindow", "PlacementWindow",
                                 "PivotWindow", "ContinueWindow", "giftButton"})
            if (te::GameObject* go = s->find(name); go && go->activeInHierarchy()) shown.push_back(name);
        return shown;
    });
    TraceProbes::add("booster", []() -> nlohmann::json {
        Booster_Manager* b = Booster_Manager::instance;
        // Only the first booster is traced, so an empty list has to give null before boosters[0]
        // is read.
        if (!b || b->boosters.empty()) return nullptr;
        nlohmann::json out = {{"isTicking", b->boosters[0].isTicking},
                              {"remainingDuration", floatToJson(b->boosters[0].remainingDuration)}};
        // Without a wiper these two keys are left out altogether, while the booster's own two
        // stay.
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
    // The gift button's number and where a finger presses it (null while hidden), and the vehicle
    // the carousel is centred on while it is open.
    TraceProbes::add("gift", []() -> nlohmann::json {
        Gift_Manager* g = Gift_Manager::instance;
        if (!g) return nullptr;
        te::Text* number = g->gift_Number.get();
        // Both start as null, so the keys are present even when the checks below fail.
        nlohmann::json out = {{"number", number ? number->text() : std::string()}, {"button", nullptr},
                              {"carousel", nullptr}};
        if (te::GameObject* b = g->gift_Button.get(); b && b->activeInHierarchy())
            if (auto* press = b->getComponentInChildren<te::Button>())
                if (auto* rt = press->getComponent<te::RectTransform>()) {
                    const te::Vector2 at = rt->screenPosition();
                    out["button"] = nlohmann::json::array({floatToJson(at.x), floatToJson(at.y)});
                }
        // currentSelected is static and has a value even with the carousel closed; the check for
        // an active window is what makes null mean closed.
        if (Characters_cls* c = Characters_cls::instance)
            if (Velo_Events* w = c->character_Velo.get(); w && w->gameObject().activeInHierarchy())
                out["carousel"] = Characters_cls::currentSelected;
        return out;
    });
}

}  // namespace tessera
