// The vehicle body models. Index:
//   palette and ground level
//   parts: blades (flat, curved, V, angled, drum, brush, rake, bucket, twin rollers, wedge) and
//          bodies (tracks, wheels, cabs, hover pads, beacons, stacks)
//   the catalogue: 48 models
#include "app/scene/VehicleModels.h"

#include <cmath>
#include <map>

#include "app/scene/VehicleMesh.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"
#include "ui/VeloGlobal.h"

namespace tessera {

namespace {

using V = te::Vector3;
using A = VehicleMesh::Axis;
using C = te::Color;

C hex(const char* h) {
    return VeloGlobal::HexToColor(h);
}

constexpr float G = -0.55f;  // the ground under the scooper
constexpr float F = 0.3f;    // the front of the box

const C kSteel = hex("8A94A6"), kDark = hex("2F3542"), kRubber = hex("22252B"), kGlass = hex("9AD8F5"),
        kWhite = hex("F4F6F8"), kChrome = hex("C9D1DB"), kGlow = hex("7CF6FF"), kRed = hex("E84545"),
        kAmber = hex("FFB300");

// ---- blades: the pushing face, always at the front of the box ----

void flatBlade(VehicleMesh& m, C c, float h = 0.72f, float w = 2.6f) {
    m.box({0, G + h / 2, F - 0.07f}, {w, h, 0.14f}, c);
    m.box({0, G + 0.04f, F - 0.05f}, {w, 0.08f, 0.1f}, kSteel);  // the cutting edge
}

void curvedBlade(VehicleMesh& m, C c, float h = 0.8f, float w = 2.6f) {
    // A mouldboard: slats leaning back as they rise.
    const int n = 5;
    for (int i = 0; i < n; ++i) {
        const float t = (i + 0.5f) / n;
        const float y = G + t * h, z = F - 0.08f - 0.16f * t * t;
        m.box({0, y, z}, {w, h / n + 0.02f, 0.1f}, c, {-35.0f * t, 0, 0});
    }
    m.box({0, G + 0.04f, F - 0.05f}, {w, 0.08f, 0.1f}, kSteel);
}

void vBlade(VehicleMesh& m, C c, float h = 0.7f) {
    m.box({-0.64f, G + h / 2, F - 0.26f}, {1.38f, h, 0.12f}, c, {0, -22, 0});
    m.box({0.64f, G + h / 2, F - 0.26f}, {1.38f, h, 0.12f}, c, {0, 22, 0});
    m.cylinder({0, G + h / 2, F - 0.06f}, 0.08f, h, A::Y, kSteel, 8);
}

void angledBlade(VehicleMesh& m, C c, float h = 0.66f) {
    m.box({0, G + h / 2, F - 0.3f}, {2.5f, h, 0.12f}, c, {0, 12, 0});
}

void drum(VehicleMesh& m, C c, float r = 0.36f, float w = 2.5f) {
    m.cylinder({0, G + r, F - r}, r, w, A::X, c, 18);
    m.cylinder({0, G + r, F - r}, r * 0.45f, w + 0.1f, A::X, kDark, 10);
}

void brush(VehicleMesh& m, C bristle, C core, float r = 0.34f, float w = 2.5f) {
    const V at{0, G + r, F - r};
    m.cylinder(at, r * 0.45f, w, A::X, core, 10);
    for (int i = 0; i < 10; ++i) {
        const float a = 36.0f * i;
        m.box(at, {w - 0.1f, 0.07f, r * 2}, bristle, {a, 0, 0});
    }
}

void rake(VehicleMesh& m, C c, int teeth = 9) {
    m.box({0, G + 0.5f, F - 0.2f}, {2.6f, 0.12f, 0.12f}, c);
    for (int i = 0; i < teeth; ++i) {
        const float x = -1.2f + 2.4f * i / (teeth - 1);
        m.box({x, G + 0.26f, F - 0.1f}, {0.09f, 0.5f, 0.09f}, kSteel, {-15, 0, 0});
    }
}

void bucket(VehicleMesh& m, C c) {
    m.box({0, G + 0.05f, F - 0.2f}, {2.5f, 0.08f, 0.4f}, kSteel);  // floor
    m.box({0, G + 0.38f, F - 0.4f}, {2.5f, 0.7f, 0.1f}, c);        // back
    m.box({-1.22f, G + 0.3f, F - 0.2f}, {0.08f, 0.5f, 0.4f}, c);   // sides
    m.box({1.22f, G + 0.3f, F - 0.2f}, {0.08f, 0.5f, 0.4f}, c);
    for (int i = 0; i < 6; ++i) m.box({-1.0f + 0.4f * i, G + 0.04f, F - 0.02f}, {0.12f, 0.07f, 0.08f}, kChrome);
}

void twinRollers(VehicleMesh& m, C c) {
    m.cylinder({-0.66f, G + 0.3f, F - 0.3f}, 0.3f, 1.22f, A::X, c, 16);
    m.cylinder({0.66f, G + 0.3f, F - 0.3f}, 0.3f, 1.22f, A::X, c, 16);
    m.box({0, G + 0.62f, F - 0.3f}, {2.6f, 0.08f, 0.16f}, kDark);
}

void wedge(VehicleMesh& m, C c, float h = 0.6f) {
    m.ramp({0, G + h / 2, F - 0.3f}, {2.6f, h, 0.6f}, c);
}

// ---- bodies: behind the blade ----

void tracks(VehicleMesh& m, C c, float x = 0.95f, float len = 0.95f) {
    for (float sx : {-x, x}) {
        m.box({sx, G + 0.17f, -0.4f}, {0.34f, 0.3f, len}, kRubber);
        m.cylinder({sx, G + 0.17f, -0.4f + len / 2}, 0.15f, 0.36f, A::X, kRubber, 10);
        m.cylinder({sx, G + 0.17f, -0.4f - len / 2 + 0.1f}, 0.15f, 0.36f, A::X, kRubber, 10);
        m.box({sx, G + 0.35f, -0.4f}, {0.36f, 0.05f, len - 0.1f}, c);
    }
}

void wheels(VehicleMesh& m, float r, float x, std::initializer_list<float> zs, C hub = kChrome) {
    for (float z : zs)
        for (float sx : {-x, x}) {
            m.cylinder({sx, G + r, z}, r, 0.2f, A::X, kRubber, 14);
            m.cylinder({sx * 1.02f, G + r, z}, r * 0.5f, 0.22f, A::X, hub, 8);
        }
}

void cab(VehicleMesh& m, C c, V at, V size, C glass = kGlass) {
    m.box(at, size, c);
    m.box({at.x, at.y + size.y * 0.12f, at.z + size.z / 2 + 0.005f}, {size.x * 0.8f, size.y * 0.45f, 0.02f}, glass);
    m.box({at.x + size.x / 2 + 0.005f, at.y + size.y * 0.12f, at.z}, {0.02f, size.y * 0.45f, size.z * 0.7f}, glass);
    m.box({at.x - size.x / 2 - 0.005f, at.y + size.y * 0.12f, at.z}, {0.02f, size.y * 0.45f, size.z * 0.7f}, glass);
    m.box({at.x, at.y + size.y / 2 + 0.025f, at.z}, {size.x + 0.06f, 0.05f, size.z + 0.06f}, kDark);
}

void beacon(VehicleMesh& m, V at, C c = kAmber) {
    m.cylinder(at, 0.06f, 0.06f, A::Y, kDark, 8);
    m.sphere({at.x, at.y + 0.08f, at.z}, 0.07f, c, {1, 1, 1}, 4, 8);
}

void stack(VehicleMesh& m, V at, float h = 0.35f) {
    m.cylinder({at.x, at.y + h / 2, at.z}, 0.06f, h, A::Y, kDark, 8);
    m.cylinder({at.x, at.y + h, at.z}, 0.075f, 0.05f, A::Y, kSteel, 8);
}

void arms(VehicleMesh& m, C c, float z0 = F - 0.2f, float z1 = -0.45f, float y = G + 0.35f) {
    for (float sx : {-0.75f, 0.75f}) {
        const float len = z0 - z1;
        m.box({sx, y, (z0 + z1) / 2}, {0.1f, 0.1f, len}, c);
    }
}

void hoverPads(VehicleMesh& m, C c, float x = 0.8f) {
    for (float sx : {-x, x}) {
        m.cylinder({sx, G + 0.14f, -0.4f}, 0.38f, 0.14f, A::Y, c, 18, 0.3f);
        m.cylinder({sx, G + 0.05f, -0.4f}, 0.3f, 0.04f, A::Y, kGlow, 18);
    }
}

void hoverDisc(VehicleMesh& m, C c, float r = 0.55f) {
    m.cylinder({0, G + 0.16f, -0.35f}, r, 0.16f, A::Y, c, 22, r * 0.8f);
    m.cylinder({0, G + 0.05f, -0.35f}, r * 0.85f, 0.04f, A::Y, kGlow, 22);
}

void deck(VehicleMesh& m, C c, float w = 1.9f, float h = 0.3f, float y = G + 0.3f, float z = -0.4f,
          float d = 0.85f) {
    m.box({0, y, z}, {w, h, d}, c);
}

// ---- the catalogue ----

void dozer(VehicleMesh& m) {
    const C y = hex("FFC93C");
    flatBlade(m, y);
    arms(m, kDark);
    tracks(m, y);
    deck(m, y, 1.5f, 0.3f, G + 0.42f);
    cab(m, y, {0, G + 0.8f, -0.5f}, {0.9f, 0.5f, 0.55f});
    stack(m, {0.55f, G + 0.57f, -0.25f});
}
void snowPlough(VehicleMesh& m) {
    const C o = hex("FF7A1A");
    vBlade(m, o);
    wheels(m, 0.24f, 0.85f, {-0.2f, -0.65f});
    deck(m, kWhite, 1.5f, 0.3f, G + 0.45f);
    cab(m, kWhite, {0, G + 0.82f, -0.35f}, {1.1f, 0.45f, 0.5f});
    beacon(m, {-0.4f, G + 1.07f, -0.35f});
    beacon(m, {0.4f, G + 1.07f, -0.35f});
}
void streetBroom(VehicleMesh& m) {
    const C g = hex("3DBE7A");
    brush(m, hex("F2D16B"), kDark);
    deck(m, g, 1.8f, 0.34f, G + 0.42f, -0.5f, 0.7f);
    cab(m, g, {-0.45f, G + 0.82f, -0.5f}, {0.6f, 0.45f, 0.5f});
    m.box({0.45f, G + 0.75f, -0.55f}, {0.7f, 0.32f, 0.55f}, hex("2A9D63"));  // the hopper
    wheels(m, 0.18f, 0.85f, {-0.7f});
}
void roadRoller(VehicleMesh& m) {
    const C y = hex("F9D423");
    drum(m, kSteel, 0.42f);
    deck(m, y, 1.4f, 0.4f, G + 0.5f, -0.55f, 0.55f);
    m.box({0, G + 1.02f, -0.55f}, {1.2f, 0.05f, 0.6f}, kDark);  // canopy
    for (float sx : {-0.55f, 0.55f}) m.box({sx, G + 0.86f, -0.55f}, {0.05f, 0.3f, 0.05f}, kDark);
    wheels(m, 0.26f, 0.85f, {-0.62f});
}
void hoverPad(VehicleMesh& m) {
    const C p = hex("7B61FF");
    curvedBlade(m, p, 0.6f);
    hoverPads(m, p);
    deck(m, hex("A18CFF"), 1.3f, 0.18f, G + 0.34f, -0.4f, 0.6f);
    m.sphere({0, G + 0.5f, -0.45f}, 0.28f, kGlass, {1.2f, 0.8f, 1});
}
void bulldozerXL(VehicleMesh& m) {
    const C r = hex("E63946");
    curvedBlade(m, r, 0.95f);
    tracks(m, kDark, 1.0f, 1.05f);
    deck(m, r, 1.6f, 0.35f, G + 0.45f, -0.45f, 0.75f);
    cab(m, r, {0.3f, G + 0.85f, -0.55f}, {0.7f, 0.45f, 0.5f});
    stack(m, {-0.5f, G + 0.62f, -0.35f}, 0.4f);
}
void sweeperTwin(VehicleMesh& m) {
    const C b = hex("2EC4B6");
    for (float sx : {-0.66f, 0.66f}) m.cylinder({sx, G + 0.05f, F - 0.3f}, 0.3f, 0.06f, A::Y, hex("F2D16B"), 16);
    m.box({0, G + 0.2f, F - 0.1f}, {2.6f, 0.3f, 0.1f}, b);
    deck(m, b, 1.7f, 0.38f, G + 0.35f, -0.45f, 0.75f);
    cab(m, b, {0, G + 0.78f, -0.5f}, {1.0f, 0.42f, 0.5f});
    beacon(m, {0, G + 1.04f, -0.5f}, hex("FF8C42"));
}
void iceCream(VehicleMesh& m) {
    const C pink = hex("FF9ECF");
    flatBlade(m, hex("FFFFFF"), 0.5f);
    wheels(m, 0.2f, 0.9f, {-0.55f});
    m.box({0, G + 0.55f, -0.45f}, {1.6f, 0.6f, 0.7f}, pink);
    m.cylinder({0, G + 1.0f, -0.45f}, 0.14f, 0.3f, A::Y, hex("E8B36E"), 10, 0.02f, {180, 0, 0});
    m.sphere({0, G + 1.08f, -0.45f}, 0.16f, hex("FFF1C9"));
}
void tankPusher(VehicleMesh& m) {
    const C g = hex("6B8F4E");
    wedge(m, g, 0.55f);
    tracks(m, hex("4F6B3A"), 0.98f, 1.0f);
    deck(m, g, 1.6f, 0.28f, G + 0.45f);
    m.cylinder({0, G + 0.7f, -0.45f}, 0.35f, 0.22f, A::Y, hex("557A3E"), 14);
    m.cylinder({0, G + 0.72f, -0.1f}, 0.06f, 0.6f, A::Z, kDark, 8);
}
void forklift(VehicleMesh& m) {
    const C o = hex("FF9F1C");
    for (float sx : {-0.6f, 0.6f}) m.box({sx, G + 0.05f, F - 0.25f}, {0.22f, 0.06f, 0.5f}, kSteel);
    m.box({0, G + 0.45f, F - 0.5f}, {2.6f, 0.9f, 0.08f}, kDark);  // the mast plate pushes
    deck(m, o, 1.4f, 0.45f, G + 0.42f, -0.55f, 0.55f);
    m.box({0, G + 0.95f, -0.6f}, {1.1f, 0.05f, 0.45f}, kDark);
    for (float sx : {-0.5f, 0.5f}) m.box({sx, G + 0.8f, -0.45f}, {0.05f, 0.3f, 0.05f}, kDark);
    wheels(m, 0.2f, 0.75f, {-0.7f});
}
void combine(VehicleMesh& m) {
    const C g = hex("2D9C48");
    m.cylinder({0, G + 0.3f, F - 0.3f}, 0.28f, 2.55f, A::X, hex("F5D547"), 6);  // reel
    for (int i = 0; i < 6; ++i) m.box({-1.1f + 0.44f * i, G + 0.3f, F - 0.3f}, {0.05f, 0.6f, 0.05f}, kSteel, {60.0f * i, 0, 0});
    deck(m, g, 1.7f, 0.4f, G + 0.45f, -0.55f, 0.6f);
    cab(m, g, {0, G + 0.88f, -0.5f}, {0.8f, 0.42f, 0.5f});
    stack(m, {0.65f, G + 0.65f, -0.6f}, 0.3f);
}
void hoverSled(VehicleMesh& m) {
    const C c = hex("00B4D8");
    angledBlade(m, c, 0.55f);
    hoverDisc(m, hex("0077B6"), 0.6f);
    m.sphere({0, G + 0.48f, -0.38f}, 0.3f, kGlass, {1.3f, 0.7f, 1.1f});
    for (float sx : {-1.0f, 1.0f}) m.box({sx, G + 0.3f, -0.45f}, {0.2f, 0.08f, 0.7f}, c);
}
void duckBoat(VehicleMesh& m) {
    const C y = hex("FFD23F");
    curvedBlade(m, hex("FF8C42"), 0.45f);
    m.sphere({0, G + 0.35f, -0.4f}, 0.5f, y, {1.6f, 0.7f, 0.9f});
    m.sphere({0.0f, G + 0.9f, -0.25f}, 0.25f, y);
    m.box({0, G + 0.88f, 0.0f}, {0.16f, 0.06f, 0.16f}, hex("FF8C42"));
    for (float sx : {-0.1f, 0.1f}) m.sphere({sx, G + 0.97f, -0.06f}, 0.035f, kDark, {1, 1, 1}, 3, 6);
}
void trainEngine(VehicleMesh& m) {
    const C r = hex("C1121F");
    m.ramp({0, G + 0.3f, F - 0.25f}, {2.4f, 0.6f, 0.5f}, kDark);  // the cow-catcher
    m.cylinder({0, G + 0.55f, -0.35f}, 0.34f, 0.8f, A::Z, r, 16);
    stack(m, {0, G + 0.85f, -0.2f}, 0.3f);
    m.box({0, G + 0.75f, -0.7f}, {0.8f, 0.6f, 0.3f}, hex("780000"));
    wheels(m, 0.22f, 0.5f, {-0.2f, -0.65f}, kRed);
}
void sofaPusher(VehicleMesh& m) {
    const C s = hex("8E7DBE");
    m.box({0, G + 0.3f, F - 0.1f}, {2.6f, 0.6f, 0.18f}, s);      // the backrest pushes
    m.box({0, G + 0.2f, -0.35f}, {2.2f, 0.32f, 0.7f}, hex("B8A9E0"));  // seat
    for (float sx : {-1.15f, 1.15f}) m.box({sx, G + 0.35f, -0.35f}, {0.26f, 0.45f, 0.75f}, s);
    for (float sx : {-0.5f, 0.5f}) m.box({sx, G + 0.45f, -0.35f}, {0.9f, 0.14f, 0.6f}, hex("D4C8F2"));
}
void cakeCart(VehicleMesh& m) {
    flatBlade(m, hex("F7C5CC"), 0.45f);
    m.cylinder({0, G + 0.3f, -0.4f}, 0.45f, 0.35f, A::Y, hex("F7C5CC"), 20);
    m.cylinder({0, G + 0.62f, -0.4f}, 0.33f, 0.28f, A::Y, hex("FFFFFF"), 20);
    m.cylinder({0, G + 0.86f, -0.4f}, 0.2f, 0.2f, A::Y, hex("F28482"), 20);
    m.cylinder({0, G + 1.03f, -0.4f}, 0.02f, 0.14f, A::Y, hex("FFD166"), 6);
}
void racer(VehicleMesh& m) {
    const C b = hex("3A86FF");
    wedge(m, b, 0.35f);
    m.ramp({0, G + 0.3f, -0.45f}, {1.2f, 0.35f, 0.8f}, b);
    m.box({0, G + 0.55f, -0.75f}, {1.6f, 0.06f, 0.2f}, kDark);  // the wing
    for (float sx : {-0.6f, 0.6f}) m.box({sx, G + 0.42f, -0.75f}, {0.05f, 0.22f, 0.1f}, kDark);
    m.sphere({0, G + 0.52f, -0.4f}, 0.16f, hex("FFBE0B"));
    wheels(m, 0.2f, 0.85f, {-0.1f, -0.65f});
}
void robotPusher(VehicleMesh& m) {
    const C g = hex("ADB5BD");
    flatBlade(m, hex("FCA311"), 0.55f);
    m.box({0, G + 0.55f, -0.4f}, {0.55f, 0.55f, 0.35f}, g);  // torso
    m.box({0, G + 0.98f, -0.4f}, {0.38f, 0.28f, 0.3f}, g);   // head
    for (float sx : {-0.09f, 0.09f}) m.sphere({sx, G + 1.0f, -0.24f}, 0.045f, kGlow, {1, 1, 1}, 3, 6);
    for (float sx : {-0.4f, 0.4f}) m.box({sx, G + 0.55f, -0.08f}, {0.12f, 0.12f, 0.55f}, g);  // arms on the blade
    for (float sx : {-0.16f, 0.16f}) m.box({sx, G + 0.14f, -0.4f}, {0.16f, 0.28f, 0.2f}, kDark);
}
void rakeTractor(VehicleMesh& m) {
    const C r = hex("D62828");
    rake(m, kSteel);
    wheels(m, 0.35f, 0.7f, {-0.6f});
    wheels(m, 0.18f, 0.5f, {-0.1f});
    deck(m, r, 0.9f, 0.35f, G + 0.45f, -0.35f, 0.75f);
    cab(m, r, {0, G + 0.85f, -0.6f}, {0.6f, 0.45f, 0.4f});
    stack(m, {0.25f, G + 0.62f, -0.1f}, 0.3f);
}
void loader(VehicleMesh& m) {
    const C y = hex("FFB703");
    bucket(m, y);
    arms(m, y, F - 0.45f, -0.6f, G + 0.55f);
    wheels(m, 0.3f, 0.85f, {-0.65f});
    deck(m, y, 1.3f, 0.4f, G + 0.5f, -0.6f, 0.5f);
    cab(m, y, {0, G + 0.92f, -0.6f}, {0.7f, 0.4f, 0.45f});
}
void twinRoller(VehicleMesh& m) {
    const C t = hex("219EBC");
    twinRollers(m, kSteel);
    deck(m, t, 1.5f, 0.35f, G + 0.42f, -0.5f, 0.6f);
    cab(m, t, {0, G + 0.82f, -0.55f}, {0.8f, 0.42f, 0.45f});
    wheels(m, 0.2f, 0.8f, {-0.65f});
}
void hoverSaucer(VehicleMesh& m) {
    flatBlade(m, hex("9B5DE5"), 0.45f);
    m.cylinder({0, G + 0.28f, -0.3f}, 0.55f, 0.12f, A::Y, hex("C0C0C8"), 24, 0.38f);
    m.cylinder({0, G + 0.18f, -0.3f}, 0.38f, 0.1f, A::Y, hex("C0C0C8"), 24, 0.55f);
    m.sphere({0, G + 0.42f, -0.3f}, 0.24f, kGlow, {1, 0.6f, 1});
    for (int i = 0; i < 6; ++i) {
        const float a = 1.047f * i;
        m.sphere({0.46f * std::cos(a), G + 0.22f, -0.3f + 0.46f * std::sin(a)}, 0.05f, hex("F15BB5"), {1, 1, 1}, 3, 6);
    }
}
void mower(VehicleMesh& m) {
    const C g = hex("80B918");
    m.box({0, G + 0.15f, F - 0.3f}, {2.6f, 0.3f, 0.6f}, g);  // deck of the blades
    for (float sx : {-0.8f, 0.0f, 0.8f}) m.cylinder({sx, G + 0.32f, F - 0.3f}, 0.22f, 0.04f, A::Y, kDark, 12);
    deck(m, hex("55A630"), 1.0f, 0.3f, G + 0.45f, -0.55f, 0.55f);
    m.box({0, G + 0.72f, -0.65f}, {0.5f, 0.22f, 0.3f}, kDark);  // seat
    m.box({0, G + 0.95f, -0.35f}, {0.5f, 0.05f, 0.05f}, kDark);  // handlebar
    wheels(m, 0.22f, 0.65f, {-0.6f});
}
void snowCat(VehicleMesh& m) {
    const C r = hex("EF233C");
    curvedBlade(m, kWhite, 0.75f);
    tracks(m, kDark, 0.95f, 1.1f);
    cab(m, r, {0, G + 0.72f, -0.45f}, {1.5f, 0.6f, 0.75f});
    beacon(m, {0.5f, G + 1.1f, -0.45f});
    m.box({-0.5f, G + 1.1f, -0.45f}, {0.35f, 0.1f, 0.1f}, kAmber);
}
void scooterPush(VehicleMesh& m) {
    const C c = hex("FF006E");
    angledBlade(m, c, 0.5f);
    m.box({0, G + 0.2f, -0.45f}, {0.35f, 0.08f, 0.8f}, kDark);
    m.box({0, G + 0.6f, -0.15f}, {0.06f, 0.8f, 0.06f}, kChrome);
    m.box({0, G + 1.0f, -0.15f}, {0.6f, 0.05f, 0.05f}, kChrome);
    m.cylinder({0, G + 0.12f, -0.05f}, 0.12f, 0.1f, A::X, kRubber, 12);
    m.cylinder({0, G + 0.12f, -0.8f}, 0.12f, 0.1f, A::X, kRubber, 12);
}
void bathtub(VehicleMesh& m) {
    m.box({0, G + 0.35f, F - 0.08f}, {2.6f, 0.5f, 0.14f}, kWhite);
    m.box({0, G + 0.28f, -0.4f}, {1.8f, 0.45f, 0.8f}, kWhite);
    m.box({0, G + 0.45f, -0.4f}, {1.6f, 0.1f, 0.65f}, hex("90E0EF"));  // water
    for (float sx : {-0.8f, 0.8f})
        for (float sz : {-0.1f, -0.7f}) m.sphere({sx, G + 0.05f, sz}, 0.06f, hex("FFD166"), {1, 1, 1}, 3, 6);
    m.cylinder({0.7f, G + 0.7f, -0.75f}, 0.04f, 0.3f, A::Y, kChrome, 6);
    m.sphere({-0.3f, G + 0.56f, -0.3f}, 0.1f, hex("FFD23F"));  // a duck
}
void excavator(VehicleMesh& m) {
    const C y = hex("F4A261");
    bucket(m, y);
    tracks(m, kDark, 1.0f, 0.9f);
    m.cylinder({0, G + 0.5f, -0.45f}, 0.45f, 0.12f, A::Y, kDark, 16);
    m.box({0.15f, G + 0.72f, -0.5f}, {1.3f, 0.32f, 0.65f}, y);
    cab(m, y, {-0.35f, G + 1.0f, -0.35f}, {0.45f, 0.3f, 0.4f});
    m.box({0.35f, G + 0.85f, -0.1f}, {0.14f, 0.14f, 0.7f}, y, {-25, 0, 0});  // the boom
}
void zamboni(VehicleMesh& m) {
    const C b = hex("4361EE");
    m.box({0, G + 0.12f, F - 0.1f}, {2.6f, 0.22f, 0.16f}, kSteel);  // the conditioner
    m.box({0, G + 0.5f, -0.35f}, {2.0f, 0.55f, 0.85f}, kWhite);
    m.box({0, G + 0.5f, 0.08f}, {2.0f, 0.2f, 0.02f}, b);
    m.box({0, G + 0.93f, -0.55f}, {0.6f, 0.3f, 0.35f}, b);
    wheels(m, 0.18f, 1.02f, {-0.1f, -0.65f});
}
void crab(VehicleMesh& m) {
    const C r = hex("F94144");
    m.sphere({0, G + 0.35f, -0.4f}, 0.5f, r, {1.4f, 0.55f, 0.9f});
    for (float sx : {-1.0f, 1.0f}) {
        m.box({sx * 0.8f, G + 0.3f, 0.0f}, {0.12f, 0.1f, 0.5f}, r, {0, sx * 25, 0});
        m.sphere({sx * 1.0f, G + 0.3f, F - 0.15f}, 0.22f, r, {1.3f, 0.8f, 0.6f});
    }
    m.box({0, G + 0.22f, F - 0.1f}, {1.6f, 0.3f, 0.1f}, hex("C9184A"));
    for (float sx : {-0.15f, 0.15f}) m.sphere({sx, G + 0.62f, -0.1f}, 0.06f, kDark, {1, 1, 1}, 3, 6);
}
void plowHorse(VehicleMesh& m) {
    const C w = hex("9C6644");
    curvedBlade(m, kSteel, 0.55f);
    m.box({0, G + 0.55f, -0.45f}, {0.45f, 0.35f, 0.75f}, w);  // body
    m.box({0, G + 0.8f, -0.05f}, {0.22f, 0.4f, 0.22f}, w, {30, 0, 0});
    for (float sx : {-0.15f, 0.15f})
        for (float sz : {-0.15f, -0.75f}) m.box({sx, G + 0.2f, sz}, {0.1f, 0.4f, 0.1f}, hex("7F5539"));
    m.box({0, G + 0.72f, -0.4f}, {0.5f, 0.04f, 0.45f}, kRed);  // saddle
}
void rover(VehicleMesh& m) {
    const C w = hex("E9ECEF");
    flatBlade(m, kSteel, 0.45f);
    wheels(m, 0.18f, 1.0f, {-0.05f, -0.4f, -0.75f});
    deck(m, w, 1.8f, 0.16f, G + 0.42f, -0.4f, 0.85f);
    m.box({0.35f, G + 0.65f, -0.5f}, {0.5f, 0.3f, 0.4f}, hex("CED4DA"));
    m.box({-0.5f, G + 0.8f, -0.45f}, {0.05f, 0.6f, 0.05f}, kDark);
    m.cylinder({-0.5f, G + 1.08f, -0.45f}, 0.22f, 0.03f, A::Y, hex("FFD60A"), 14, 0.02f);  // the dish
}
void hoverJet(VehicleMesh& m) {
    const C o = hex("FB5607");
    wedge(m, o, 0.5f);
    hoverPads(m, hex("3A0CA3"), 0.9f);
    m.cylinder({0, G + 0.45f, -0.4f}, 0.22f, 0.85f, A::Z, o, 14, 0.12f);
    for (float sx : {-0.35f, 0.35f}) m.cylinder({sx, G + 0.45f, -0.8f}, 0.1f, 0.1f, A::Z, kGlow, 10);
}
void castle(VehicleMesh& m) {
    const C s = hex("B7B7A4");
    m.box({0, G + 0.35f, F - 0.1f}, {2.6f, 0.7f, 0.2f}, s);
    for (int i = 0; i < 7; ++i) m.box({-1.2f + 0.4f * i, G + 0.78f, F - 0.1f}, {0.2f, 0.16f, 0.2f}, s);  // battlements
    for (float sx : {-0.9f, 0.9f}) {
        m.cylinder({sx, G + 0.5f, -0.45f}, 0.25f, 1.0f, A::Y, s, 12);
        m.cylinder({sx, G + 1.07f, -0.45f}, 0.3f, 0.14f, A::Y, hex("A4243B"), 12, 0.02f);
    }
    m.box({0, G + 0.09f, F + 0.0f}, {0.4f, 0.01f, 0.01f}, kDark);
}
void fireTruck(VehicleMesh& m) {
    const C r = hex("D00000");
    flatBlade(m, kChrome, 0.5f);
    deck(m, r, 1.9f, 0.45f, G + 0.48f, -0.45f, 0.8f);
    cab(m, r, {0, G + 0.95f, -0.2f}, {1.2f, 0.35f, 0.3f});
    m.box({0, G + 0.8f, -0.65f}, {0.2f, 0.12f, 0.9f}, kChrome, {-10, 0, 0});  // ladder
    beacon(m, {-0.4f, G + 1.15f, -0.2f}, hex("1E90FF"));
    beacon(m, {0.4f, G + 1.15f, -0.2f}, kRed);
    wheels(m, 0.2f, 0.98f, {-0.15f, -0.7f});
}
void cloudRider(VehicleMesh& m) {
    const C w = hex("FFFFFF");
    flatBlade(m, hex("BDE0FE"), 0.5f);
    for (float sx : {-0.8f, -0.3f, 0.3f, 0.8f}) m.sphere({sx, G + 0.3f, -0.4f}, 0.32f, w, {1.1f, 0.8f, 1.1f});
    m.sphere({0, G + 0.6f, -0.45f}, 0.35f, w);
    m.box({0, G + 0.95f, -0.45f}, {0.5f, 0.05f, 0.05f}, hex("FFC8DD"));
}
void digger(VehicleMesh& m) {
    const C o = hex("E76F51");
    rake(m, kDark, 7);
    tracks(m, o, 0.9f, 1.0f);
    deck(m, o, 1.4f, 0.35f, G + 0.45f, -0.5f, 0.7f);
    m.cylinder({0, G + 0.85f, -0.5f}, 0.25f, 0.5f, A::X, kSteel, 12);
}
void tugboat(VehicleMesh& m) {
    const C n = hex("1D3557");
    m.box({0, G + 0.28f, F - 0.12f}, {2.6f, 0.5f, 0.2f}, kRubber);  // the fender
    m.sphere({0, G + 0.25f, -0.4f}, 0.5f, n, {1.8f, 0.5f, 0.8f});
    cab(m, kWhite, {0, G + 0.7f, -0.45f}, {0.8f, 0.45f, 0.45f});
    stack(m, {0, G + 0.95f, -0.7f}, 0.3f);
    for (int i = 0; i < 4; ++i) m.cylinder({-0.9f + 0.6f * i, G + 0.3f, F - 0.28f}, 0.1f, 0.12f, A::Z, hex("F1FAEE"), 10);
}
void ploughTruck(VehicleMesh& m) {
    const C b = hex("118AB2");
    angledBlade(m, hex("FFD166"), 0.75f);
    wheels(m, 0.26f, 0.9f, {-0.2f, -0.7f});
    deck(m, b, 1.7f, 0.3f, G + 0.5f, -0.45f, 0.8f);
    cab(m, b, {0, G + 0.88f, -0.2f}, {1.3f, 0.45f, 0.35f});
    m.box({0, G + 0.8f, -0.65f}, {1.6f, 0.3f, 0.35f}, hex("073B4C"));  // salt spreader
}
void whaleSub(VehicleMesh& m) {
    const C b = hex("4D908E");
    m.sphere({0, G + 0.45f, -0.3f}, 0.5f, b, {2.5f, 0.9f, 1.1f});
    m.box({0, G + 0.3f, F - 0.06f}, {2.2f, 0.45f, 0.12f}, hex("43AA8B"));
    m.cylinder({0, G + 1.0f, -0.4f}, 0.1f, 0.2f, A::Y, kDark, 8);
    for (float sx : {-0.35f, 0.35f}) m.sphere({sx, G + 0.6f, 0.15f}, 0.06f, kWhite, {1, 1, 1}, 3, 6);
}
void pizzaOven(VehicleMesh& m) {
    flatBlade(m, hex("9C6644"), 0.4f);  // the peel
    m.sphere({0, G + 0.2f, -0.4f}, 0.6f, hex("BC6C25"), {1.5f, 0.9f, 0.7f}, 6, 12);
    m.box({0, G + 0.25f, -0.0f}, {0.5f, 0.3f, 0.1f}, kDark);
    stack(m, {0, G + 0.7f, -0.5f}, 0.3f);
}
void lawnRoller(VehicleMesh& m) {
    const C g = hex("70E000");
    drum(m, g, 0.3f, 2.6f);
    m.box({0, G + 0.55f, -0.3f}, {0.08f, 0.08f, 0.8f}, kDark, {-35, 0, 0});
    m.box({0, G + 0.82f, -0.68f}, {0.9f, 0.06f, 0.06f}, kDark);
    m.box({0, G + 0.3f, -0.1f}, {1.6f, 0.06f, 0.06f}, kDark);
}
void monsterTruck(VehicleMesh& m) {
    const C p = hex("8338EC");
    flatBlade(m, kChrome, 0.4f);
    wheels(m, 0.34f, 1.05f, {-0.1f, -0.62f}, hex("FFBE0B"));
    deck(m, p, 1.6f, 0.35f, G + 0.85f, -0.36f, 0.9f);
    cab(m, p, {0, G + 1.0f, -0.4f}, {1.0f, 0.12f, 0.5f});
}
void gondola(VehicleMesh& m) {
    const C c = hex("E07A5F");
    m.box({0, G + 0.3f, F - 0.08f}, {2.6f, 0.55f, 0.14f}, c);
    m.box({0, G + 0.2f, -0.4f}, {1.6f, 0.3f, 0.8f}, hex("3D405B"));
    m.box({0, G + 0.45f, -0.4f}, {1.4f, 0.25f, 0.7f}, c);
    m.box({0, G + 1.0f, -0.4f}, {0.05f, 0.5f, 0.05f}, kDark);
    m.box({0, G + 0.75f, -0.4f}, {1.5f, 0.05f, 0.8f}, hex("F2CC8F"));  // the roof
    hoverPads(m, hex("81B29A"), 0.7f);
}
void broomWitch(VehicleMesh& m) {
    const C s = hex("6A4C93");
    brush(m, hex("DDA15E"), hex("BC6C25"), 0.3f);
    m.cylinder({0, G + 0.5f, -0.4f}, 0.05f, 0.9f, A::Z, hex("BC6C25"), 8);
    m.cylinder({0, G + 0.75f, -0.45f}, 0.25f, 0.5f, A::Y, s, 12, 0.02f);  // the hat
    m.cylinder({0, G + 0.52f, -0.45f}, 0.35f, 0.03f, A::Y, s, 16);
}
void bumperCar(VehicleMesh& m) {
    const C y = hex("FFEA00");
    m.box({0, G + 0.2f, -0.25f}, {2.6f, 0.3f, 1.1f}, kRubber);  // the bumper all round
    m.box({0, G + 0.2f, F - 0.1f}, {2.6f, 0.34f, 0.2f}, hex("3A3D45"));
    m.cylinder({0, G + 0.42f, -0.3f}, 0.5f, 0.2f, A::Y, y, 24);
    for (float sx : {-0.95f, 0.95f}) m.box({sx, G + 0.42f, -0.3f}, {0.6f, 0.2f, 0.9f}, y);
    m.box({0, G + 0.7f, -0.55f}, {0.9f, 0.35f, 0.3f}, hex("FF5400"));
    m.box({0, G + 1.0f, -0.7f}, {0.04f, 0.6f, 0.04f}, kDark);
}
void icePlough(VehicleMesh& m) {
    const C i = hex("A2D2FF");
    vBlade(m, i, 0.8f);
    tracks(m, hex("CDB4DB"), 0.9f, 0.9f);
    deck(m, i, 1.4f, 0.3f, G + 0.42f, -0.5f, 0.7f);
    m.box({0, G + 0.8f, -0.55f}, {0.8f, 0.45f, 0.4f}, hex("BDE0FE"));
    for (float sx : {-0.3f, 0.3f}) m.cylinder({sx, G + 0.95f, -0.55f}, 0.08f, 0.25f, A::Y, kWhite, 8, 0.02f);
}
void dragonCart(VehicleMesh& m) {
    const C g = hex("2B9348");
    wedge(m, hex("55A630"), 0.5f);
    m.sphere({0, G + 0.4f, -0.45f}, 0.45f, g, {1.6f, 0.6f, 0.9f});
    m.sphere({0, G + 0.8f, -0.1f}, 0.2f, g, {1, 0.8f, 1.4f});
    for (float sx : {-0.12f, 0.12f}) m.cylinder({sx, G + 1.0f, -0.2f}, 0.04f, 0.2f, A::Y, hex("FFD166"), 6, 0.01f);
    for (float sx : {-1.0f, 1.0f}) m.ramp({sx * 0.75f, G + 0.6f, -0.5f}, {0.6f, 0.04f, 0.6f}, hex("80B918"), {0, 0, sx * 20});
}
void cargoDrone(VehicleMesh& m) {
    const C d = hex("495057");
    flatBlade(m, hex("FFC300"), 0.45f);
    m.box({0, G + 0.55f, -0.4f}, {0.6f, 0.2f, 0.6f}, d);
    for (float sx : {-0.8f, 0.8f})
        for (float sz : {-0.05f, -0.75f}) {
            m.box({sx * 0.6f, G + 0.6f, (sz - 0.4f) / 2 - 0.1f}, {0.6f, 0.04f, 0.06f}, d);
            m.cylinder({sx, G + 0.66f, sz}, 0.2f, 0.02f, A::Y, kGlow, 12);
        }
    m.box({0, G + 0.3f, -0.4f}, {0.45f, 0.3f, 0.45f}, hex("B08968"));  // the parcel
}
void steamRoller(VehicleMesh& m) {
    const C g = hex("386641");
    drum(m, kDark, 0.45f, 2.2f);
    m.cylinder({0, G + 0.65f, -0.4f}, 0.25f, 0.7f, A::Z, g, 14);
    stack(m, {0, G + 0.88f, -0.15f}, 0.22f);
    m.box({0, G + 0.85f, -0.75f}, {0.8f, 0.4f, 0.2f}, hex("6A994E"));
    wheels(m, 0.3f, 0.7f, {-0.6f}, hex("BC4749"));
}
void shoppingCart(VehicleMesh& m) {
    const C w = hex("CED4DA");
    m.box({0, G + 0.4f, F - 0.06f}, {2.6f, 0.6f, 0.06f}, w);  // the front grille pushes
    for (int i = 0; i < 8; ++i) m.box({-1.1f + 0.314f * i, G + 0.4f, -0.35f}, {0.03f, 0.55f, 0.8f}, w);
    m.box({0, G + 0.14f, -0.35f}, {2.0f, 0.04f, 0.8f}, w);
    m.box({0, G + 0.85f, -0.8f}, {1.2f, 0.06f, 0.06f}, hex("E63946"));
    wheels(m, 0.08f, 0.9f, {-0.05f, -0.7f});
}
void classicPlough(VehicleMesh& m) {
    // The default body: the scooper's own orange blade with a small cab.
    const C o = hex("FF8A3D");
    curvedBlade(m, o, 0.85f);
    arms(m, kDark, F - 0.25f, -0.55f, G + 0.32f);
    deck(m, o, 1.5f, 0.28f, G + 0.36f, -0.5f, 0.65f);
    cab(m, hex("FFB07C"), {0, G + 0.78f, -0.55f}, {0.8f, 0.48f, 0.5f});
    wheels(m, 0.22f, 0.82f, {-0.55f});
    beacon(m, {0, G + 1.06f, -0.55f});
}
void goldenDozer(VehicleMesh& m) {
    const C g = hex("E9C46A");
    curvedBlade(m, g, 0.9f);
    tracks(m, hex("B08900"), 1.0f, 1.0f);
    deck(m, g, 1.6f, 0.3f, G + 0.45f);
    cab(m, g, {0, G + 0.82f, -0.5f}, {0.9f, 0.45f, 0.55f}, hex("FFF3B0"));
    for (float sx : {-0.6f, 0.6f}) m.sphere({sx, G + 0.7f, -0.3f}, 0.08f, kWhite, {1, 1, 1}, 3, 6);
}
void starship(VehicleMesh& m) {
    const C w = hex("F8F9FA");
    wedge(m, w, 0.45f);
    m.ramp({0, G + 0.35f, -0.45f}, {2.2f, 0.25f, 0.8f}, hex("ADB5BD"));
    m.cylinder({0, G + 0.55f, -0.45f}, 0.2f, 0.8f, A::Z, w, 12, 0.08f, {180, 0, 0});
    for (float sx : {-0.9f, 0.9f}) m.cylinder({sx, G + 0.4f, -0.8f}, 0.1f, 0.1f, A::Z, kGlow, 10);
    hoverDisc(m, hex("6C757D"), 0.4f);
}

const std::vector<VehicleModel> kModels = {
    {"dozer", dozer},               {"snow_plough", snowPlough},     {"street_broom", streetBroom},
    {"road_roller", roadRoller},    {"hover_pad", hoverPad},         {"bulldozer_xl", bulldozerXL},
    {"sweeper_twin", sweeperTwin},  {"ice_cream", iceCream},         {"tank_pusher", tankPusher},
    {"forklift", forklift},         {"combine", combine},            {"hover_sled", hoverSled},
    {"duck_boat", duckBoat},        {"train_engine", trainEngine},   {"sofa", sofaPusher},
    {"cake_cart", cakeCart},        {"racer", racer},                {"robot", robotPusher},
    {"rake_tractor", rakeTractor},  {"loader", loader},              {"twin_roller", twinRoller},
    {"hover_saucer", hoverSaucer},  {"mower", mower},                {"snow_cat", snowCat},
    {"scooter", scooterPush},       {"bathtub", bathtub},            {"excavator", excavator},
    {"ice_resurfacer", zamboni},    {"crab", crab},                  {"plough_horse", plowHorse},
    {"rover", rover},               {"hover_jet", hoverJet},         {"castle", castle},
    {"fire_truck", fireTruck},      {"cloud_rider", cloudRider},     {"digger", digger},
    {"tugboat", tugboat},           {"plough_truck", ploughTruck},   {"whale_sub", whaleSub},
    {"pizza_oven", pizzaOven},      {"lawn_roller", lawnRoller},     {"monster_truck", monsterTruck},
    {"gondola", gondola},           {"broom_witch", broomWitch},     {"bumper_car", bumperCar},
    {"ice_plough", icePlough},      {"dragon_cart", dragonCart},     {"classic_plough", classicPlough},
    {"cargo_drone", cargoDrone},    {"steam_roller", steamRoller},   {"shopping_cart", shoppingCart},
    {"golden_dozer", goldenDozer},  {"starship", starship},
};

}  // namespace

const std::vector<VehicleModel>& VehicleModels::all() {
    return kModels;
}

const VehicleModel* VehicleModels::find(const std::string& key) {
    for (const VehicleModel& m : kModels)
        if (m.key == key) return &m;
    return nullptr;
}

void VehicleModels::buildFitted(const VehicleModel& m, VehicleMesh& into) {
    m.build(into);
    into.fit({-kHalfWidth, -kHalfHeight, kBack}, {kHalfWidth, kTop, kFront});
}

std::shared_ptr<te::Mesh> VehicleModels::mesh(const std::string& key) {
    static std::map<std::string, std::shared_ptr<te::Mesh>> cache;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const VehicleModel* m = find(key);
    if (!m) return nullptr;
    VehicleMesh b;
    buildFitted(*m, b);
    auto mesh = b.build();
    cache[key] = mesh;
    return mesh;
}

}  // namespace tessera
