/*
 * Declares one builder per working machine. Each adds a whole body to the mesh it receives and
 * keeps nothing between calls, and all share the signature that VehicleModel::build expects, so a
 * catalogue entry can point straight at one.
 */
#pragma once
// The vehicle bodies of the working machines: road, snow, building and farm vehicles, built from
// the shared parts.
#include "app/scene/VehicleParts.h"

namespace tessera {

// The inheritance is private: the builders can use the parts and palette by their short names,
// while callers see only the machines.
class WorkVehicles : VehicleParts {
public:
    static void dozer(VehicleMesh& m);
    static void snowPlough(VehicleMesh& m);
    static void streetBroom(VehicleMesh& m);
    static void roadRoller(VehicleMesh& m);
    static void bulldozerXL(VehicleMesh& m);
    static void sweeperTwin(VehicleMesh& m);
    static void tankPusher(VehicleMesh& m);
    static void forklift(VehicleMesh& m);
    static void combine(VehicleMesh& m);
    static void rakeTractor(VehicleMesh& m);
    static void loader(VehicleMesh& m);
    static void twinRoller(VehicleMesh& m);
    static void mower(VehicleMesh& m);
    static void snowCat(VehicleMesh& m);
    static void excavator(VehicleMesh& m);
    static void zamboni(VehicleMesh& m);
    static void fireTruck(VehicleMesh& m);
    static void digger(VehicleMesh& m);
    static void ploughTruck(VehicleMesh& m);
    static void lawnRoller(VehicleMesh& m);
    static void monsterTruck(VehicleMesh& m);
    static void icePlough(VehicleMesh& m);
    static void steamRoller(VehicleMesh& m);
    static void classicPlough(VehicleMesh& m);
    static void goldenDozer(VehicleMesh& m);
};

}  // namespace tessera
