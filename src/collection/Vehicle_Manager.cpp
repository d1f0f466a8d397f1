/*
 * Keeps at most one of the body models active, the one at the chosen index, and then tells
 * listeners through onVehicleChange. UpdateVehicle and ChangeVehicle both end in Select_Click, so
 * the event follows their changes too. The index and the event are static and outlive the
 * component until the static reset.
 */
#include "collection/Vehicle_Manager.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/ui/Text.h"

namespace tessera {

Vehicle_Manager* Vehicle_Manager::instance = nullptr;
int Vehicle_Manager::currentVehicleIndex = 0;
te::Event<> Vehicle_Manager::onVehicleChange;

namespace {
te::StaticReset s_reset([] {
    Vehicle_Manager::instance = nullptr;
    Vehicle_Manager::currentVehicleIndex = 0;
    Vehicle_Manager::onVehicleChange.clear();
});
}  // namespace

void Vehicle_Manager::Awake() {
    instance = this;
}

void Vehicle_Manager::OnDestroy() {
    // A newer component may already have taken the slot in Awake; destroying the older one must
    // not clear it.
    if (instance == this) instance = nullptr;
}

void Vehicle_Manager::Select_Click(int index) {
    if (index < 0 || index >= static_cast<int>(vehicles.size()))
        te::Log::error("Vehicle_Manager: no body model {} (there are {})", index, vehicles.size());
    // Set before the event is raised, so that listeners reading currentVehicleIndex see the new
    // choice.
    currentVehicleIndex = index;
    for (auto& v : vehicles)
        if (te::GameObject* go = v.get()) go->setActive(false);
    if (index >= 0 && index < static_cast<int>(vehicles.size()))
        if (te::GameObject* go = vehicles[static_cast<size_t>(index)].get()) go->setActive(true);
    if (!onVehicleChange.empty()) onVehicleChange();
}

void Vehicle_Manager::UpdateVehicle() {
    Select_Click(currentVehicleIndex);
    if (te::Text* t = lbl_Index.get()) t->setText(std::to_string(currentVehicleIndex));
}

void Vehicle_Manager::ChangeVehicle(bool /*isInitial*/) {
    currentVehicleIndex += 1;
    // With three models, 2 steps to 3 and wraps to 0.
    if (currentVehicleIndex >= static_cast<int>(vehicles.size())) currentVehicleIndex = 0;
    UpdateVehicle();
}

}  // namespace tessera
