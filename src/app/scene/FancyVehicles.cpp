/*
 * Models each vehicle as a set of coloured boxes, spheres, cylinders and ramps appended to the
 * mesh the caller passes in. A function combines a part that pushes, either a shared blade, wedge
 * or brush or a wide piece of its own near the front plane F, with a body set behind it at lower
 * z. Positions are part centres and sizes are full extents, so a box's top is its y plus half its
 * height. Nothing is kept between calls, and the helpers that take the mesh are inherited.
 */
#include "app/scene/FancyVehicles.h"

#include <cmath>

#include "app/scene/VehicleMesh.h"

namespace tessera {

namespace {

using V = te::Vector3;
using A = VehicleMesh::Axis;
using C = te::Color;

// Heights are written as G plus an offset, so a body stays seated if the ground constant changes.
// F does the same for the depth of front parts, but many other depths are plain numbers and will
// not follow it.
constexpr float G = VehicleParts::kGround;
constexpr float F = VehicleParts::kFront;

}  // namespace

void FancyVehicles::hoverPad(VehicleMesh& m) {
    const C p = hex("7B61FF");
    curvedBlade(m, p, 0.6f);
    hoverPads(m, p);
    deck(m, hex("A18CFF"), 1.3f, 0.18f, G + 0.34f, -0.4f, 0.6f);
    m.sphere({0, G + 0.5f, -0.45f}, 0.28f, kGlass, {1.2f, 0.8f, 1});
}
void FancyVehicles::iceCream(VehicleMesh& m) {
    const C pink = hex("FF9ECF");
    flatBlade(m, hex("FFFFFF"), 0.5f);
    wheels(m, 0.2f, 0.9f, {-0.55f});
    m.box({0, G + 0.55f, -0.45f}, {1.6f, 0.6f, 0.7f}, pink);
    // The half turn about X puts the narrow 0.02 end at the bottom. The cone spans G + 0.85 to G +
    // 1.15, so its tip stands on the roof of the box below (0.55 + 0.3 = 0.85).
    m.cylinder({0, G + 1.0f, -0.45f}, 0.14f, 0.3f, A::Y, hex("E8B36E"), 10, 0.02f, {180, 0, 0});
    m.sphere({0, G + 1.08f, -0.45f}, 0.16f, hex("FFF1C9"));
}
void FancyVehicles::hoverSled(VehicleMesh& m) {
    const C c = hex("00B4D8");
    angledBlade(m, c, 0.55f);
    hoverDisc(m, hex("0077B6"), 0.6f);
    m.sphere({0, G + 0.48f, -0.38f}, 0.3f, kGlass, {1.3f, 0.7f, 1.1f});
    for (float sx : {-1.0f, 1.0f}) m.box({sx, G + 0.3f, -0.45f}, {0.2f, 0.08f, 0.7f}, c);
}
void FancyVehicles::duckBoat(VehicleMesh& m) {
    const C y = hex("FFD23F");
    curvedBlade(m, hex("FF8C42"), 0.45f);
    m.sphere({0, G + 0.35f, -0.4f}, 0.5f, y, {1.6f, 0.7f, 0.9f});
    m.sphere({0.0f, G + 0.9f, -0.25f}, 0.25f, y);
    m.box({0, G + 0.88f, 0.0f}, {0.16f, 0.06f, 0.16f}, hex("FF8C42"));
    // Each eye's centre is about 0.226 from the head's centre, so with radius 0.035 it reaches
    // 0.261 and shows just outside the 0.25 head.
    for (float sx : {-0.1f, 0.1f}) m.sphere({sx, G + 0.97f, -0.06f}, 0.035f, kDark, {1, 1, 1}, 3, 6);
}
void FancyVehicles::trainEngine(VehicleMesh& m) {
    const C r = hex("C1121F");
    m.ramp({0, G + 0.3f, F - 0.25f}, {2.4f, 0.6f, 0.5f}, kDark);  // the cow-catcher
    m.cylinder({0, G + 0.55f, -0.35f}, 0.34f, 0.8f, A::Z, r, 16);
    // The boiler's top is at G + 0.89 (0.55 + 0.34), so a stack placed at 0.85 starts slightly
    // inside it and leaves no gap.
    stack(m, {0, G + 0.85f, -0.2f}, 0.3f);
    m.box({0, G + 0.75f, -0.7f}, {0.8f, 0.6f, 0.3f}, hex("780000"));
    wheels(m, 0.22f, 0.5f, {-0.2f, -0.65f}, kRed);
}
void FancyVehicles::sofaPusher(VehicleMesh& m) {
    const C s = hex("8E7DBE");
    m.box({0, G + 0.3f, F - 0.1f}, {2.6f, 0.6f, 0.18f}, s);            // the backrest pushes
    m.box({0, G + 0.2f, -0.35f}, {2.2f, 0.32f, 0.7f}, hex("B8A9E0"));  // seat
    for (float sx : {-1.15f, 1.15f}) m.box({sx, G + 0.35f, -0.35f}, {0.26f, 0.45f, 0.75f}, s);
    // Two cushions 0.9 wide at x = -0.5 and 0.5 leave a 0.1 seam in the middle, from -0.05 to
    // 0.05.
    for (float sx : {-0.5f, 0.5f}) m.box({sx, G + 0.45f, -0.35f}, {0.9f, 0.14f, 0.6f}, hex("D4C8F2"));
}
void FancyVehicles::cakeCart(VehicleMesh& m) {
    flatBlade(m, hex("F7C5CC"), 0.45f);
    // Each tier rests on the one below: this one ends at G + 0.475, the next spans 0.48 to 0.76,
    // the third 0.76 to 0.96, and the candle starts at 0.96. Changing one height means moving
    // everything above it.
    m.cylinder({0, G + 0.3f, -0.4f}, 0.45f, 0.35f, A::Y, hex("F7C5CC"), 20);
    m.cylinder({0, G + 0.62f, -0.4f}, 0.33f, 0.28f, A::Y, hex("FFFFFF"), 20);
    m.cylinder({0, G + 0.86f, -0.4f}, 0.2f, 0.2f, A::Y, hex("F28482"), 20);
    m.cylinder({0, G + 1.03f, -0.4f}, 0.02f, 0.14f, A::Y, hex("FFD166"), 6);
}
void FancyVehicles::racer(VehicleMesh& m) {
    const C b = hex("3A86FF");
    wedge(m, b, 0.35f);
    m.ramp({0, G + 0.3f, -0.45f}, {1.2f, 0.35f, 0.8f}, b);
    m.box({0, G + 0.55f, -0.75f}, {1.6f, 0.06f, 0.2f}, kDark);  // the wing
    // The struts span G + 0.31 to G + 0.53, which takes their tops just into the wing, whose
    // underside is at 0.52.
    for (float sx : {-0.6f, 0.6f}) m.box({sx, G + 0.42f, -0.75f}, {0.05f, 0.22f, 0.1f}, kDark);
    m.sphere({0, G + 0.52f, -0.4f}, 0.16f, hex("FFBE0B"));
    wheels(m, 0.2f, 0.85f, {-0.1f, -0.65f});
}
void FancyVehicles::robotPusher(VehicleMesh& m) {
    const C g = hex("ADB5BD");
    flatBlade(m, hex("FCA311"), 0.55f);
    m.box({0, G + 0.55f, -0.4f}, {0.55f, 0.55f, 0.35f}, g);  // torso
    m.box({0, G + 0.98f, -0.4f}, {0.38f, 0.28f, 0.3f}, g);   // head
    for (float sx : {-0.09f, 0.09f}) m.sphere({sx, G + 1.0f, -0.24f}, 0.045f, kGlow, {1, 1, 1}, 3, 6);
    for (float sx : {-0.4f, 0.4f})
        m.box({sx, G + 0.55f, -0.08f}, {0.12f, 0.12f, 0.55f}, g);  // arms on the blade
    // The legs run from the ground to G + 0.28 and so meet the torso, whose underside is at 0.275.
    for (float sx : {-0.16f, 0.16f}) m.box({sx, G + 0.14f, -0.4f}, {0.16f, 0.28f, 0.2f}, kDark);
}
void FancyVehicles::hoverSaucer(VehicleMesh& m) {
    flatBlade(m, hex("9B5DE5"), 0.45f);
    // The two tapered discs are mirror images in radius, 0.55 to 0.38 here and 0.38 to 0.55 below,
    // so their wide ends meet near G + 0.22 and form the rim.
    m.cylinder({0, G + 0.28f, -0.3f}, 0.55f, 0.12f, A::Y, hex("C0C0C8"), 24, 0.38f);
    m.cylinder({0, G + 0.18f, -0.3f}, 0.38f, 0.1f, A::Y, hex("C0C0C8"), 24, 0.55f);
    m.sphere({0, G + 0.42f, -0.3f}, 0.24f, kGlow, {1, 0.6f, 1});
    for (int i = 0; i < 6; ++i) {
        // 1.047 is about a sixth of a turn in radians, so i = 0 to 5 spaces six lights evenly
        // around the hull's centre at z = -0.3, with none doubled.
        const float a = 1.047f * i;
        m.sphere({0.46f * std::cos(a), G + 0.22f, -0.3f + 0.46f * std::sin(a)}, 0.05f, hex("F15BB5"),
                 {1, 1, 1}, 3, 6);
    }
}
void FancyVehicles::scooterPush(VehicleMesh& m) {
    const C c = hex("FF006E");
    angledBlade(m, c, 0.5f);
    m.box({0, G + 0.2f, -0.45f}, {0.35f, 0.08f, 0.8f}, kDark);
    m.box({0, G + 0.6f, -0.15f}, {0.06f, 0.8f, 0.06f}, kChrome);
    m.box({0, G + 1.0f, -0.15f}, {0.6f, 0.05f, 0.05f}, kChrome);
    // The wheels lie in line on the centre, and their radius equals their height above G, so both
    // just touch the ground.
    m.cylinder({0, G + 0.12f, -0.05f}, 0.12f, 0.1f, A::X, kRubber, 12);
    m.cylinder({0, G + 0.12f, -0.8f}, 0.12f, 0.1f, A::X, kRubber, 12);
}
void FancyVehicles::bathtub(VehicleMesh& m) {
    m.box({0, G + 0.35f, F - 0.08f}, {2.6f, 0.5f, 0.14f}, kWhite);
    m.box({0, G + 0.28f, -0.4f}, {1.8f, 0.45f, 0.8f}, kWhite);
    m.box({0, G + 0.45f, -0.4f}, {1.6f, 0.1f, 0.65f}, hex("90E0EF"));  // water
    // The nested loops give four feet, each centred 0.1 in from the tub's side and end faces.
    for (float sx : {-0.8f, 0.8f})
        for (float sz : {-0.1f, -0.7f}) m.sphere({sx, G + 0.05f, sz}, 0.06f, hex("FFD166"), {1, 1, 1}, 3, 6);
    m.cylinder({0.7f, G + 0.7f, -0.75f}, 0.04f, 0.3f, A::Y, kChrome, 6);
    m.sphere({-0.3f, G + 0.56f, -0.3f}, 0.1f, hex("FFD23F"));  // a duck
}
void FancyVehicles::crab(VehicleMesh& m) {
    const C r = hex("F94144");
    m.sphere({0, G + 0.35f, -0.4f}, 0.5f, r, {1.4f, 0.55f, 0.9f});
    for (float sx : {-1.0f, 1.0f}) {
        // Multiplying both the offset and the yaw by sx makes the arms mirror images; a fixed
        // angle would turn both the same way.
        m.box({sx * 0.8f, G + 0.3f, 0.0f}, {0.12f, 0.1f, 0.5f}, r, {0, sx * 25, 0});
        m.sphere({sx * 1.0f, G + 0.3f, F - 0.15f}, 0.22f, r, {1.3f, 0.8f, 0.6f});
    }
    m.box({0, G + 0.22f, F - 0.1f}, {1.6f, 0.3f, 0.1f}, hex("C9184A"));
    for (float sx : {-0.15f, 0.15f}) m.sphere({sx, G + 0.62f, -0.1f}, 0.06f, kDark, {1, 1, 1}, 3, 6);
}
void FancyVehicles::plowHorse(VehicleMesh& m) {
    const C w = hex("9C6644");
    curvedBlade(m, kSteel, 0.55f);
    m.box({0, G + 0.55f, -0.45f}, {0.45f, 0.35f, 0.75f}, w);  // body
    m.box({0, G + 0.8f, -0.05f}, {0.22f, 0.4f, 0.22f}, w, {30, 0, 0});
    for (float sx : {-0.15f, 0.15f})
        for (float sz : {-0.15f, -0.75f}) m.box({sx, G + 0.2f, sz}, {0.1f, 0.4f, 0.1f}, hex("7F5539"));
    // The saddle is 0.05 wider than the body and its top is 0.015 above the back, so it shows on
    // the top and sides instead of vanishing inside.
    m.box({0, G + 0.72f, -0.4f}, {0.5f, 0.04f, 0.45f}, kRed);  // saddle
}
void FancyVehicles::rover(VehicleMesh& m) {
    const C w = hex("E9ECEF");
    flatBlade(m, kSteel, 0.45f);
    wheels(m, 0.18f, 1.0f, {-0.05f, -0.4f, -0.75f});
    deck(m, w, 1.8f, 0.16f, G + 0.42f, -0.4f, 0.85f);
    m.box({0.35f, G + 0.65f, -0.5f}, {0.5f, 0.3f, 0.4f}, hex("CED4DA"));
    // The mast spans G + 0.5 to G + 1.1, and the dish is centred at 1.08 on the same x and z, so
    // the two must be moved together.
    m.box({-0.5f, G + 0.8f, -0.45f}, {0.05f, 0.6f, 0.05f}, kDark);
    m.cylinder({-0.5f, G + 1.08f, -0.45f}, 0.22f, 0.03f, A::Y, hex("FFD60A"), 14, 0.02f);  // the dish
}
void FancyVehicles::hoverJet(VehicleMesh& m) {
    const C o = hex("FB5607");
    wedge(m, o, 0.5f);
    hoverPads(m, hex("3A0CA3"), 0.9f);
    m.cylinder({0, G + 0.45f, -0.4f}, 0.22f, 0.85f, A::Z, o, 14, 0.12f);
    // The nozzles end at z = -0.85, just behind the fuselage's end at -0.825, which leaves their
    // glowing faces exposed.
    for (float sx : {-0.35f, 0.35f}) m.cylinder({sx, G + 0.45f, -0.8f}, 0.1f, 0.1f, A::Z, kGlow, 10);
}
void FancyVehicles::castle(VehicleMesh& m) {
    const C s = hex("B7B7A4");
    m.box({0, G + 0.35f, F - 0.1f}, {2.6f, 0.7f, 0.2f}, s);
    // Seven blocks 0.4 apart run from x = -1.2 to 1.2; being 0.2 wide, the outer ones end flush
    // with the 2.6 wide wall. They start at G + 0.7, the wall's top.
    for (int i = 0; i < 7; ++i)
        m.box({-1.2f + 0.4f * i, G + 0.78f, F - 0.1f}, {0.2f, 0.16f, 0.2f}, s);  // battlements
    for (float sx : {-0.9f, 0.9f}) {
        m.cylinder({sx, G + 0.5f, -0.45f}, 0.25f, 1.0f, A::Y, s, 12);
        // The tower ends at G + 1.0 and this cone spans 1.0 to 1.14; its base is 0.05 wider in
        // radius, which makes the eaves.
        m.cylinder({sx, G + 1.07f, -0.45f}, 0.3f, 0.14f, A::Y, hex("A4243B"), 12, 0.02f);
    }
    m.box({0, G + 0.09f, F + 0.0f}, {0.4f, 0.01f, 0.01f}, kDark);
}
void FancyVehicles::cloudRider(VehicleMesh& m) {
    const C w = hex("FFFFFF");
    flatBlade(m, hex("BDE0FE"), 0.5f);
    // Each puff is 0.352 wide from centre to side, and neighbours are at most 0.6 apart, so they
    // overlap into one cloud.
    for (float sx : {-0.8f, -0.3f, 0.3f, 0.8f}) m.sphere({sx, G + 0.3f, -0.4f}, 0.32f, w, {1.1f, 0.8f, 1.1f});
    m.sphere({0, G + 0.6f, -0.45f}, 0.35f, w);
    m.box({0, G + 0.95f, -0.45f}, {0.5f, 0.05f, 0.05f}, hex("FFC8DD"));
}
void FancyVehicles::tugboat(VehicleMesh& m) {
    const C n = hex("1D3557");
    m.box({0, G + 0.28f, F - 0.12f}, {2.6f, 0.5f, 0.2f}, kRubber);  // the fender
    m.sphere({0, G + 0.25f, -0.4f}, 0.5f, n, {1.8f, 0.5f, 0.8f});
    cab(m, kWhite, {0, G + 0.7f, -0.45f}, {0.8f, 0.45f, 0.45f});
    stack(m, {0, G + 0.95f, -0.7f}, 0.3f);
    // The four discs are centred at x = -0.9, -0.3, 0.3 and 0.9, and their front ends touch the
    // back of the fender at F - 0.22.
    for (int i = 0; i < 4; ++i)
        m.cylinder({-0.9f + 0.6f * i, G + 0.3f, F - 0.28f}, 0.1f, 0.12f, A::Z, hex("F1FAEE"), 10);
}
void FancyVehicles::whaleSub(VehicleMesh& m) {
    const C b = hex("4D908E");
    // The stretch turns a 0.5 radius into a body 2.5 wide, 0.9 high and 1.1 deep, whose lowest
    // point is exactly at G.
    m.sphere({0, G + 0.45f, -0.3f}, 0.5f, b, {2.5f, 0.9f, 1.1f});
    m.box({0, G + 0.3f, F - 0.06f}, {2.2f, 0.45f, 0.12f}, hex("43AA8B"));
    m.cylinder({0, G + 1.0f, -0.4f}, 0.1f, 0.2f, A::Y, kDark, 8);
    for (float sx : {-0.35f, 0.35f}) m.sphere({sx, G + 0.6f, 0.15f}, 0.06f, kWhite, {1, 1, 1}, 3, 6);
}
void FancyVehicles::pizzaOven(VehicleMesh& m) {
    flatBlade(m, hex("9C6644"), 0.4f);  // the peel
    // The half height is 0.54 but the centre is only 0.2 above G, so the lower part sinks below
    // the ground and the rest shows as a dome up to G + 0.74.
    m.sphere({0, G + 0.2f, -0.4f}, 0.6f, hex("BC6C25"), {1.5f, 0.9f, 0.7f}, 6, 12);
    m.box({0, G + 0.25f, -0.0f}, {0.5f, 0.3f, 0.1f}, kDark);
    stack(m, {0, G + 0.7f, -0.5f}, 0.3f);
}
void FancyVehicles::gondola(VehicleMesh& m) {
    const C c = hex("E07A5F");
    m.box({0, G + 0.3f, F - 0.08f}, {2.6f, 0.55f, 0.14f}, c);
    m.box({0, G + 0.2f, -0.4f}, {1.6f, 0.3f, 0.8f}, hex("3D405B"));
    m.box({0, G + 0.45f, -0.4f}, {1.4f, 0.25f, 0.7f}, c);
    // The hanger rises from G + 0.75, the middle of the roof slab, so it stays joined to it.
    m.box({0, G + 1.0f, -0.4f}, {0.05f, 0.5f, 0.05f}, kDark);
    m.box({0, G + 0.75f, -0.4f}, {1.5f, 0.05f, 0.8f}, hex("F2CC8F"));  // the roof
    hoverPads(m, hex("81B29A"), 0.7f);
}
void FancyVehicles::broomWitch(VehicleMesh& m) {
    const C s = hex("6A4C93");
    brush(m, hex("DDA15E"), hex("BC6C25"), 0.3f);
    m.cylinder({0, G + 0.5f, -0.4f}, 0.05f, 0.9f, A::Z, hex("BC6C25"), 8);
    // The cone's base at G + 0.5 is hidden by the brim, which is wider (0.35 against 0.25) and
    // centred on the same x and z.
    m.cylinder({0, G + 0.75f, -0.45f}, 0.25f, 0.5f, A::Y, s, 12, 0.02f);  // the hat
    m.cylinder({0, G + 0.52f, -0.45f}, 0.35f, 0.03f, A::Y, s, 16);
}
void FancyVehicles::bumperCar(VehicleMesh& m) {
    const C y = hex("FFEA00");
    m.box({0, G + 0.2f, -0.25f}, {2.6f, 0.3f, 1.1f}, kRubber);  // the bumper all round
    m.box({0, G + 0.2f, F - 0.1f}, {2.6f, 0.34f, 0.2f}, hex("3A3D45"));
    m.cylinder({0, G + 0.42f, -0.3f}, 0.5f, 0.2f, A::Y, y, 24);
    for (float sx : {-0.95f, 0.95f}) m.box({sx, G + 0.42f, -0.3f}, {0.6f, 0.2f, 0.9f}, y);
    m.box({0, G + 0.7f, -0.55f}, {0.9f, 0.35f, 0.3f}, hex("FF5400"));
    // The pole stands at the back edge of the seat (z = -0.7) and reaches G + 1.3, the highest
    // point of this body.
    m.box({0, G + 1.0f, -0.7f}, {0.04f, 0.6f, 0.04f}, kDark);
}
void FancyVehicles::dragonCart(VehicleMesh& m) {
    const C g = hex("2B9348");
    wedge(m, hex("55A630"), 0.5f);
    m.sphere({0, G + 0.4f, -0.45f}, 0.45f, g, {1.6f, 0.6f, 0.9f});
    m.sphere({0, G + 0.8f, -0.1f}, 0.2f, g, {1, 0.8f, 1.4f});
    for (float sx : {-0.12f, 0.12f})
        m.cylinder({sx, G + 1.0f, -0.2f}, 0.04f, 0.2f, A::Y, hex("FFD166"), 6, 0.01f);
    // The roll is multiplied by sx as well as the offset, so the wings tilt 20 degrees in opposite
    // directions and stay symmetrical.
    for (float sx : {-1.0f, 1.0f})
        m.ramp({sx * 0.75f, G + 0.6f, -0.5f}, {0.6f, 0.04f, 0.6f}, hex("80B918"), {0, 0, sx * 20});
}
void FancyVehicles::cargoDrone(VehicleMesh& m) {
    const C d = hex("495057");
    flatBlade(m, hex("FFC300"), 0.45f);
    m.box({0, G + 0.55f, -0.4f}, {0.6f, 0.2f, 0.6f}, d);
    for (float sx : {-0.8f, 0.8f})
        for (float sz : {-0.05f, -0.75f}) {
            // Arm centres work out at z = -0.325 for the front pair and -0.675 for the rear. In x
            // each runs from 0.18, inside the body, to 0.78, just short of the rotor's centre at
            // 0.8.
            m.box({sx * 0.6f, G + 0.6f, (sz - 0.4f) / 2 - 0.1f}, {0.6f, 0.04f, 0.06f}, d);
            m.cylinder({sx, G + 0.66f, sz}, 0.2f, 0.02f, A::Y, kGlow, 12);
        }
    m.box({0, G + 0.3f, -0.4f}, {0.45f, 0.3f, 0.45f}, hex("B08968"));  // the parcel
}
void FancyVehicles::shoppingCart(VehicleMesh& m) {
    const C w = hex("CED4DA");
    m.box({0, G + 0.4f, F - 0.06f}, {2.6f, 0.6f, 0.06f}, w);  // the front grille pushes
    // Eight bars have seven gaps, and 7 * 0.314 = 2.198, so they run from x = -1.1 to 1.098,
    // nearly symmetrical. A new bar count needs a new step.
    for (int i = 0; i < 8; ++i) m.box({-1.1f + 0.314f * i, G + 0.4f, -0.35f}, {0.03f, 0.55f, 0.8f}, w);
    m.box({0, G + 0.14f, -0.35f}, {2.0f, 0.04f, 0.8f}, w);
    m.box({0, G + 0.85f, -0.8f}, {1.2f, 0.06f, 0.06f}, hex("E63946"));
    wheels(m, 0.08f, 0.9f, {-0.05f, -0.7f});
}
void FancyVehicles::starship(VehicleMesh& m) {
    const C w = hex("F8F9FA");
    wedge(m, w, 0.45f);
    m.ramp({0, G + 0.35f, -0.45f}, {2.2f, 0.25f, 0.8f}, hex("ADB5BD"));
    // The half turn about X swaps the hull's ends, so it tapers the opposite way from the fuselage
    // in hoverJet.
    m.cylinder({0, G + 0.55f, -0.45f}, 0.2f, 0.8f, A::Z, w, 12, 0.08f, {180, 0, 0});
    for (float sx : {-0.9f, 0.9f}) m.cylinder({sx, G + 0.4f, -0.8f}, 0.1f, 0.1f, A::Z, kGlow, 10);
    hoverDisc(m, hex("6C757D"), 0.4f);
}

}  // namespace tessera
