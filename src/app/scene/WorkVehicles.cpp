/*
 * Assembles one complete machine per function: a pushing tool at the front, then whatever running
 * gear, deck, cab and trimmings it has. The functions are independent and keep no state; each
 * writes only to the mesh it is given. Positions are literals matched by hand to the part
 * underneath, so raising or resizing a deck means moving the cab, stack and beacons that stand on
 * it. Some shapes reach slightly past the scooper's box, because fitting is a later step.
 */
#include "app/scene/WorkVehicles.h"

#include "app/scene/VehicleMesh.h"

namespace tessera {

namespace {

using V = te::Vector3;
using A = VehicleMesh::Axis;
using C = te::Color;

// Repeated here because the same short names in the parts' source file are private to that file.
constexpr float G = VehicleParts::kGround;
constexpr float F = VehicleParts::kFront;

}  // namespace

void WorkVehicles::dozer(VehicleMesh& m) {
    const C y = hex("FFC93C");
    flatBlade(m, y);
    arms(m, kDark);
    tracks(m, y);
    // The deck spans G + 0.27 to G + 0.57. The stack's foot is set to that top, and the cab's
    // floor at G + 0.55 sinks in by 0.02 so no gap shows.
    deck(m, y, 1.5f, 0.3f, G + 0.42f);
    cab(m, y, {0, G + 0.8f, -0.5f}, {0.9f, 0.5f, 0.55f});
    stack(m, {0.55f, G + 0.57f, -0.25f});
}
void WorkVehicles::snowPlough(VehicleMesh& m) {
    const C o = hex("FF7A1A");
    vBlade(m, o);
    wheels(m, 0.24f, 0.85f, {-0.2f, -0.65f});
    deck(m, kWhite, 1.5f, 0.3f, G + 0.45f);
    cab(m, kWhite, {0, G + 0.82f, -0.35f}, {1.1f, 0.45f, 0.5f});
    // The roof ends at 0.82 + 0.225 + 0.05 = 1.095 above G, so a base centred at 1.07 is partly
    // sunk into it and the lamp stands clear.
    beacon(m, {-0.4f, G + 1.07f, -0.35f});
    beacon(m, {0.4f, G + 1.07f, -0.35f});
}
void WorkVehicles::streetBroom(VehicleMesh& m) {
    const C g = hex("3DBE7A");
    brush(m, hex("F2D16B"), kDark);
    deck(m, g, 1.8f, 0.34f, G + 0.42f, -0.5f, 0.7f);
    // Cab and hopper share the deck side by side: the cab covers x from -0.75 to -0.15, the hopper
    // from 0.1 to 0.8.
    cab(m, g, {-0.45f, G + 0.82f, -0.5f}, {0.6f, 0.45f, 0.5f});
    m.box({0.45f, G + 0.75f, -0.55f}, {0.7f, 0.32f, 0.55f}, hex("2A9D63"));  // the hopper
    // One rear axle is enough, as the brush already touches the ground in front.
    wheels(m, 0.18f, 0.85f, {-0.7f});
}
void WorkVehicles::roadRoller(VehicleMesh& m) {
    const C y = hex("F9D423");
    drum(m, kSteel, 0.42f);
    // The deck's front at z -0.275 reaches over the drum's rear at -0.54, which joins the two
    // without a frame.
    deck(m, y, 1.4f, 0.4f, G + 0.5f, -0.55f, 0.55f);
    m.box({0, G + 1.02f, -0.55f}, {1.2f, 0.05f, 0.6f}, kDark);  // canopy
    // The posts end at G + 1.01, just inside the canopy, whose underside is at G + 0.995.
    for (float sx : {-0.55f, 0.55f}) m.box({sx, G + 0.86f, -0.55f}, {0.05f, 0.3f, 0.05f}, kDark);
    wheels(m, 0.26f, 0.85f, {-0.62f});
}
void WorkVehicles::bulldozerXL(VehicleMesh& m) {
    const C r = hex("E63946");
    curvedBlade(m, r, 0.95f);
    tracks(m, kDark, 1.0f, 1.05f);
    deck(m, r, 1.6f, 0.35f, G + 0.45f, -0.45f, 0.75f);
    // Moved to the right so that its left wall, at x -0.05, leaves room for the stack at -0.5.
    cab(m, r, {0.3f, G + 0.85f, -0.55f}, {0.7f, 0.45f, 0.5f});
    stack(m, {-0.5f, G + 0.62f, -0.35f}, 0.4f);
}
void WorkVehicles::sweeperTwin(VehicleMesh& m) {
    const C b = hex("2EC4B6");
    // Two flat brush discs lie near the ground, their front edges on F. The bar below gives the
    // tool its full 2.6 width.
    for (float sx : {-0.66f, 0.66f})
        m.cylinder({sx, G + 0.05f, F - 0.3f}, 0.3f, 0.06f, A::Y, hex("F2D16B"), 16);
    m.box({0, G + 0.2f, F - 0.1f}, {2.6f, 0.3f, 0.1f}, b);
    deck(m, b, 1.7f, 0.38f, G + 0.35f, -0.45f, 0.75f);
    cab(m, b, {0, G + 0.78f, -0.5f}, {1.0f, 0.42f, 0.5f});
    beacon(m, {0, G + 1.04f, -0.5f}, hex("FF8C42"));
}
void WorkVehicles::tankPusher(VehicleMesh& m) {
    const C g = hex("6B8F4E");
    wedge(m, g, 0.55f);
    tracks(m, hex("4F6B3A"), 0.98f, 1.0f);
    deck(m, g, 1.6f, 0.28f, G + 0.45f);
    // The turret's underside, 0.7 - 0.11 = 0.59 above G, rests exactly on the deck's top.
    m.cylinder({0, G + 0.7f, -0.45f}, 0.35f, 0.22f, A::Y, hex("557A3E"), 14);
    // The barrel runs from z -0.4 to 0.2: it starts inside the turret and stops 0.1 short of the
    // front plane.
    m.cylinder({0, G + 0.72f, -0.1f}, 0.06f, 0.6f, A::Z, kDark, 8);
}
void WorkVehicles::forklift(VehicleMesh& m) {
    const C o = hex("FF9F1C");
    // The forks reach from the mast plate at F - 0.5 to the front plane.
    for (float sx : {-0.6f, 0.6f}) m.box({sx, G + 0.05f, F - 0.25f}, {0.22f, 0.06f, 0.5f}, kSteel);
    m.box({0, G + 0.45f, F - 0.5f}, {2.6f, 0.9f, 0.08f}, kDark);  // the mast plate pushes
    deck(m, o, 1.4f, 0.45f, G + 0.42f, -0.55f, 0.55f);
    m.box({0, G + 0.95f, -0.6f}, {1.1f, 0.05f, 0.45f}, kDark);
    for (float sx : {-0.5f, 0.5f}) m.box({sx, G + 0.8f, -0.45f}, {0.05f, 0.3f, 0.05f}, kDark);
    wheels(m, 0.2f, 0.75f, {-0.7f});
}
void WorkVehicles::combine(VehicleMesh& m) {
    const C g = hex("2D9C48");
    // Six sides make the reel visibly angular. The bars below are 0.6 long against its 0.56
    // diameter, so their ends stick out by 0.02.
    m.cylinder({0, G + 0.3f, F - 0.3f}, 0.28f, 2.55f, A::X, hex("F5D547"), 6);  // reel
    for (int i = 0; i < 6; ++i)
        m.box({-1.1f + 0.44f * i, G + 0.3f, F - 0.3f}, {0.05f, 0.6f, 0.05f}, kSteel, {60.0f * i, 0, 0});
    deck(m, g, 1.7f, 0.4f, G + 0.45f, -0.55f, 0.6f);
    cab(m, g, {0, G + 0.88f, -0.5f}, {0.8f, 0.42f, 0.5f});
    stack(m, {0.65f, G + 0.65f, -0.6f}, 0.3f);
}
void WorkVehicles::rakeTractor(VehicleMesh& m) {
    const C r = hex("D62828");
    rake(m, kSteel);
    // Big rear and small front wheels need no height adjustment, since each wheel is lifted by its
    // own radius.
    wheels(m, 0.35f, 0.7f, {-0.6f});
    wheels(m, 0.18f, 0.5f, {-0.1f});
    deck(m, r, 0.9f, 0.35f, G + 0.45f, -0.35f, 0.75f);
    cab(m, r, {0, G + 0.85f, -0.6f}, {0.6f, 0.45f, 0.4f});
    stack(m, {0.25f, G + 0.62f, -0.1f}, 0.3f);
}
void WorkVehicles::loader(VehicleMesh& m) {
    const C y = hex("FFB703");
    bucket(m, y);
    // The arms start at F - 0.45, the rear face of the bucket's back plate; move them if the
    // bucket's depth changes.
    arms(m, y, F - 0.45f, -0.6f, G + 0.55f);
    wheels(m, 0.3f, 0.85f, {-0.65f});
    deck(m, y, 1.3f, 0.4f, G + 0.5f, -0.6f, 0.5f);
    cab(m, y, {0, G + 0.92f, -0.6f}, {0.7f, 0.4f, 0.45f});
}
void WorkVehicles::twinRoller(VehicleMesh& m) {
    const C t = hex("219EBC");
    twinRollers(m, kSteel);
    // The deck's front at z -0.2 overlaps the rollers' rear at -0.3, tying body and tool together.
    deck(m, t, 1.5f, 0.35f, G + 0.42f, -0.5f, 0.6f);
    cab(m, t, {0, G + 0.82f, -0.55f}, {0.8f, 0.42f, 0.45f});
    wheels(m, 0.2f, 0.8f, {-0.65f});
}
void WorkVehicles::mower(VehicleMesh& m) {
    const C g = hex("80B918");
    m.box({0, G + 0.15f, F - 0.3f}, {2.6f, 0.3f, 0.6f}, g);  // deck of the blades
    // The discs rest on the cutter housing, whose top is at G + 0.3.
    for (float sx : {-0.8f, 0.0f, 0.8f}) m.cylinder({sx, G + 0.32f, F - 0.3f}, 0.22f, 0.04f, A::Y, kDark, 12);
    deck(m, hex("55A630"), 1.0f, 0.3f, G + 0.45f, -0.55f, 0.55f);
    m.box({0, G + 0.72f, -0.65f}, {0.5f, 0.22f, 0.3f}, kDark);   // seat
    m.box({0, G + 0.95f, -0.35f}, {0.5f, 0.05f, 0.05f}, kDark);  // handlebar
    wheels(m, 0.22f, 0.65f, {-0.6f});
}
void WorkVehicles::snowCat(VehicleMesh& m) {
    const C r = hex("EF233C");
    curvedBlade(m, kWhite, 0.75f);
    tracks(m, kDark, 0.95f, 1.1f);
    // There is no deck here: the wide cab serves as the body. Its roof ends at G + 1.07, exactly
    // where the beacon's base begins.
    cab(m, r, {0, G + 0.72f, -0.45f}, {1.5f, 0.6f, 0.75f});
    beacon(m, {0.5f, G + 1.1f, -0.45f});
    m.box({-0.5f, G + 1.1f, -0.45f}, {0.35f, 0.1f, 0.1f}, kAmber);
}
void WorkVehicles::excavator(VehicleMesh& m) {
    const C y = hex("F4A261");
    bucket(m, y);
    tracks(m, kDark, 1.0f, 0.9f);
    // The turntable's top and the house's floor meet at G + 0.56, so change their heights
    // together.
    m.cylinder({0, G + 0.5f, -0.45f}, 0.45f, 0.12f, A::Y, kDark, 16);
    m.box({0.15f, G + 0.72f, -0.5f}, {1.3f, 0.32f, 0.65f}, y);
    cab(m, y, {-0.35f, G + 1.0f, -0.35f}, {0.45f, 0.3f, 0.4f});
    // Tilted by 25 degrees, the 0.7 boom covers about 0.63 along z.
    m.box({0.35f, G + 0.85f, -0.1f}, {0.14f, 0.14f, 0.7f}, y, {-25, 0, 0});  // the boom
}
void WorkVehicles::zamboni(VehicleMesh& m) {
    const C b = hex("4361EE");
    m.box({0, G + 0.12f, F - 0.1f}, {2.6f, 0.22f, 0.16f}, kSteel);  // the conditioner
    m.box({0, G + 0.5f, -0.35f}, {2.0f, 0.55f, 0.85f}, kWhite);
    // The stripe is centred just beyond the tank's front face at z 0.075, so it stands out by
    // 0.015 instead of being buried.
    m.box({0, G + 0.5f, 0.08f}, {2.0f, 0.2f, 0.02f}, b);
    m.box({0, G + 0.93f, -0.55f}, {0.6f, 0.3f, 0.35f}, b);
    wheels(m, 0.18f, 1.02f, {-0.1f, -0.65f});
}
void WorkVehicles::fireTruck(VehicleMesh& m) {
    const C r = hex("D00000");
    flatBlade(m, kChrome, 0.5f);
    deck(m, r, 1.9f, 0.45f, G + 0.48f, -0.45f, 0.8f);
    // The cab is kept short and forward to leave the rear of the deck to the ladder.
    cab(m, r, {0, G + 0.95f, -0.2f}, {1.2f, 0.35f, 0.3f});
    m.box({0, G + 0.8f, -0.65f}, {0.2f, 0.12f, 0.9f}, kChrome, {-10, 0, 0});  // ladder
    beacon(m, {-0.4f, G + 1.15f, -0.2f}, hex("1E90FF"));
    beacon(m, {0.4f, G + 1.15f, -0.2f}, kRed);
    wheels(m, 0.2f, 0.98f, {-0.15f, -0.7f});
}
void WorkVehicles::digger(VehicleMesh& m) {
    const C o = hex("E76F51");
    // Seven teeth widen the spacing to 2.4 / 6 = 0.4.
    rake(m, kDark, 7);
    tracks(m, o, 0.9f, 1.0f);
    deck(m, o, 1.4f, 0.35f, G + 0.45f, -0.5f, 0.7f);
    m.cylinder({0, G + 0.85f, -0.5f}, 0.25f, 0.5f, A::X, kSteel, 12);
}
void WorkVehicles::ploughTruck(VehicleMesh& m) {
    const C b = hex("118AB2");
    angledBlade(m, hex("FFD166"), 0.75f);
    wheels(m, 0.26f, 0.9f, {-0.2f, -0.7f});
    deck(m, b, 1.7f, 0.3f, G + 0.5f, -0.45f, 0.8f);
    cab(m, b, {0, G + 0.88f, -0.2f}, {1.3f, 0.45f, 0.35f});
    // The spreader starts at z -0.475, leaving 0.1 behind the cab's rear wall at -0.375.
    m.box({0, G + 0.8f, -0.65f}, {1.6f, 0.3f, 0.35f}, hex("073B4C"));  // salt spreader
}
void WorkVehicles::lawnRoller(VehicleMesh& m) {
    const C g = hex("70E000");
    // The drum is the only part on the ground. Its axle is always 0.1 wider than the drum, so it
    // comes to 2.7 here.
    drum(m, g, 0.3f, 2.6f);
    m.box({0, G + 0.55f, -0.3f}, {0.08f, 0.08f, 0.8f}, kDark, {-35, 0, 0});
    m.box({0, G + 0.82f, -0.68f}, {0.9f, 0.06f, 0.06f}, kDark);
    m.box({0, G + 0.3f, -0.1f}, {1.6f, 0.06f, 0.06f}, kDark);
}
void WorkVehicles::monsterTruck(VehicleMesh& m) {
    const C p = hex("8338EC");
    flatBlade(m, kChrome, 0.4f);
    wheels(m, 0.34f, 1.05f, {-0.1f, -0.62f}, hex("FFBE0B"));
    // The deck's underside at G + 0.675 is level with the tyre tops at G + 0.68; larger wheels
    // would cut into the body.
    deck(m, p, 1.6f, 0.35f, G + 0.85f, -0.36f, 0.9f);
    cab(m, p, {0, G + 1.0f, -0.4f}, {1.0f, 0.12f, 0.5f});
}
void WorkVehicles::icePlough(VehicleMesh& m) {
    const C i = hex("A2D2FF");
    vBlade(m, i, 0.8f);
    tracks(m, hex("CDB4DB"), 0.9f, 0.9f);
    deck(m, i, 1.4f, 0.3f, G + 0.42f, -0.5f, 0.7f);
    m.box({0, G + 0.8f, -0.55f}, {0.8f, 0.45f, 0.4f}, hex("BDE0FE"));
    // The cylinders rise to G + 1.075, 0.05 above the block they are set in.
    for (float sx : {-0.3f, 0.3f}) m.cylinder({sx, G + 0.95f, -0.55f}, 0.08f, 0.25f, A::Y, kWhite, 8, 0.02f);
}
void WorkVehicles::steamRoller(VehicleMesh& m) {
    const C g = hex("386641");
    drum(m, kDark, 0.45f, 2.2f);
    m.cylinder({0, G + 0.65f, -0.4f}, 0.25f, 0.7f, A::Z, g, 14);
    // The foot is 0.02 below the top of the round boiler at G + 0.9, so the pipe meets the curve
    // without a gap.
    stack(m, {0, G + 0.88f, -0.15f}, 0.22f);
    m.box({0, G + 0.85f, -0.75f}, {0.8f, 0.4f, 0.2f}, hex("6A994E"));
    wheels(m, 0.3f, 0.7f, {-0.6f}, hex("BC4749"));
}
void WorkVehicles::classicPlough(VehicleMesh& m) {
    // The default body: the scooper's own orange blade with a small cab.
    const C o = hex("FF8A3D");
    curvedBlade(m, o, 0.85f);
    // Overrides the default reach: from z 0.05 to -0.55, a length of 0.6.
    arms(m, kDark, F - 0.25f, -0.55f, G + 0.32f);
    deck(m, o, 1.5f, 0.28f, G + 0.36f, -0.5f, 0.65f);
    cab(m, hex("FFB07C"), {0, G + 0.78f, -0.55f}, {0.8f, 0.48f, 0.5f});
    wheels(m, 0.22f, 0.82f, {-0.55f});
    beacon(m, {0, G + 1.06f, -0.55f});
}
void WorkVehicles::goldenDozer(VehicleMesh& m) {
    const C g = hex("E9C46A");
    curvedBlade(m, g, 0.9f);
    tracks(m, hex("B08900"), 1.0f, 1.0f);
    deck(m, g, 1.6f, 0.3f, G + 0.45f);
    // The last argument replaces the usual glass colour with a pale yellow.
    cab(m, g, {0, G + 0.82f, -0.5f}, {0.9f, 0.45f, 0.55f}, hex("FFF3B0"));
    for (float sx : {-0.6f, 0.6f}) m.sphere({sx, G + 0.7f, -0.3f}, 0.08f, kWhite, {1, 1, 1}, 3, 6);
}

}  // namespace tessera
