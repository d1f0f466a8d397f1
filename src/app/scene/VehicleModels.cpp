// The catalogue of vehicle body models: the key each model goes by and the builder of its mesh (the
// builders live by family in WorkVehicles and FancyVehicles), fitted into the scooper's box.
#include "app/scene/VehicleModels.h"

#include <map>

#include "app/scene/FancyVehicles.h"
#include "app/scene/VehicleMesh.h"
#include "app/scene/WorkVehicles.h"
#include "engine/render/Mesh.h"

namespace tessera {

namespace {

// Lookups go by the key alone, and it need not match the builder's name: "sofa" runs sofaPusher.
// Keys must stay unique, because find stops at the first match and a later duplicate would never
// be reached.
const std::vector<VehicleModel> kModels = {
    {"dozer", WorkVehicles::dozer},
    {"snow_plough", WorkVehicles::snowPlough},
    {"street_broom", WorkVehicles::streetBroom},
    {"road_roller", WorkVehicles::roadRoller},
    {"hover_pad", FancyVehicles::hoverPad},
    {"bulldozer_xl", WorkVehicles::bulldozerXL},
    {"sweeper_twin", WorkVehicles::sweeperTwin},
    {"ice_cream", FancyVehicles::iceCream},
    {"tank_pusher", WorkVehicles::tankPusher},
    {"forklift", WorkVehicles::forklift},
    {"combine", WorkVehicles::combine},
    {"hover_sled", FancyVehicles::hoverSled},
    {"duck_boat", FancyVehicles::duckBoat},
    {"train_engine", FancyVehicles::trainEngine},
    {"sofa", FancyVehicles::sofaPusher},
    {"cake_cart", FancyVehicles::cakeCart},
    {"racer", FancyVehicles::racer},
    {"robot", FancyVehicles::robotPusher},
    {"rake_tractor", WorkVehicles::rakeTractor},
    {"loader", WorkVehicles::loader},
    {"twin_roller", WorkVehicles::twinRoller},
    {"hover_saucer", FancyVehicles::hoverSaucer},
    {"mower", WorkVehicles::mower},
    {"snow_cat", WorkVehicles::snowCat},
    {"scooter", FancyVehicles::scooterPush},
    {"bathtub", FancyVehicles::bathtub},
    {"excavator", WorkVehicles::excavator},
    {"ice_resurfacer", WorkVehicles::zamboni},
    {"crab", FancyVehicles::crab},
    {"plough_horse", FancyVehicles::plowHorse},
    {"rover", FancyVehicles::rover},
    {"hover_jet", FancyVehicles::hoverJet},
    {"castle", FancyVehicles::castle},
    {"fire_truck", WorkVehicles::fireTruck},
    {"cloud_rider", FancyVehicles::cloudRider},
    {"digger", WorkVehicles::digger},
    {"tugboat", FancyVehicles::tugboat},
    {"plough_truck", WorkVehicles::ploughTruck},
    {"whale_sub", FancyVehicles::whaleSub},
    {"pizza_oven", FancyVehicles::pizzaOven},
    {"lawn_roller", WorkVehicles::lawnRoller},
    {"monster_truck", WorkVehicles::monsterTruck},
    {"gondola", FancyVehicles::gondola},
    {"broom_witch", FancyVehicles::broomWitch},
    {"bumper_car", FancyVehicles::bumperCar},
    {"ice_plough", WorkVehicles::icePlough},
    {"dragon_cart", FancyVehicles::dragonCart},
    {"classic_plough", WorkVehicles::classicPlough},
    {"cargo_drone", FancyVehicles::cargoDrone},
    {"steam_roller", WorkVehicles::steamRoller},
    {"shopping_cart", FancyVehicles::shoppingCart},
    {"golden_dozer", WorkVehicles::goldenDozer},
    {"starship", FancyVehicles::starship},
};

}  // namespace

// Gives out the table itself, in the order written above, not a copy.
const std::vector<VehicleModel>& VehicleModels::all() {
    return kModels;
}

// Compares keys one by one, exactly and with regard to case. The result points into the constant
// table, so it stays valid while the program runs and the caller must not delete it; an unknown
// key gives null.
const VehicleModel* VehicleModels::find(const std::string& key) {
    for (const VehicleModel& m : kModels)
        if (m.key == key) return &m;
    return nullptr;
}

// `into` should arrive empty, because fit scales and moves every vertex it holds, not just this
// model's.
void VehicleModels::buildFitted(const VehicleModel& m, VehicleMesh& into) {
    m.build(into);
    // Fitting comes after building, as it only touches parts already added. The model ends up
    // centred across, standing on -kHalfHeight with its front at kFront; one smaller than the box
    // is moved but not enlarged.
    into.fit({-kHalfWidth, -kHalfHeight, kBack}, {kHalfWidth, kTop, kFront});
}

// Builds a model's mesh on the first request and returns the same shared object for that key
// afterwards, so a change made to it through one holder shows for all. The cache keeps its own
// reference, so meshes outlive their users.
std::shared_ptr<te::Mesh> VehicleModels::mesh(const std::string& key) {
    static std::map<std::string, std::shared_ptr<te::Mesh>> cache;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const VehicleModel* m = find(key);
    // An unknown key returns before anything is stored, so the cache holds only real models and
    // callers must be ready for null.
    if (!m) return nullptr;
    VehicleMesh b;
    buildFitted(*m, b);
    auto mesh = b.build();
    cache[key] = mesh;
    return mesh;
}

}  // namespace tessera
