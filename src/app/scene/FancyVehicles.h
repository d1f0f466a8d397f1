/*
 * Offers one static builder per vehicle, each of which appends its shapes to a VehicleMesh the
 * caller owns. No object is needed and the functions do not depend on one another. They share a
 * single signature, so a caller can hold them in a table of plain function pointers.
 */
#pragma once
// The vehicle bodies of the fanciful kind: hover craft, boats, toys, animals, furniture and food,
// built from the shared parts.
#include "app/scene/VehicleParts.h"

namespace tessera {

// Inheritance is private by default for a class, so the bodies can use the shared part helpers
// unqualified while callers cannot reach them through FancyVehicles.
class FancyVehicles : VehicleParts {
public:
    static void hoverPad(VehicleMesh& m);
    static void iceCream(VehicleMesh& m);
    static void hoverSled(VehicleMesh& m);
    static void duckBoat(VehicleMesh& m);
    static void trainEngine(VehicleMesh& m);
    static void sofaPusher(VehicleMesh& m);
    static void cakeCart(VehicleMesh& m);
    static void racer(VehicleMesh& m);
    static void robotPusher(VehicleMesh& m);
    static void hoverSaucer(VehicleMesh& m);
    static void scooterPush(VehicleMesh& m);
    static void bathtub(VehicleMesh& m);
    static void crab(VehicleMesh& m);
    static void plowHorse(VehicleMesh& m);
    static void rover(VehicleMesh& m);
    static void hoverJet(VehicleMesh& m);
    static void castle(VehicleMesh& m);
    static void cloudRider(VehicleMesh& m);
    static void tugboat(VehicleMesh& m);
    static void whaleSub(VehicleMesh& m);
    static void pizzaOven(VehicleMesh& m);
    static void gondola(VehicleMesh& m);
    static void broomWitch(VehicleMesh& m);
    static void bumperCar(VehicleMesh& m);
    static void dragonCart(VehicleMesh& m);
    static void cargoDrone(VehicleMesh& m);
    static void shoppingCart(VehicleMesh& m);
    static void starship(VehicleMesh& m);
};

}  // namespace tessera
