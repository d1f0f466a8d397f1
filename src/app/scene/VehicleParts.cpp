/*
 * Builds each named part from a few simple solids added to the caller's mesh. Blades are placed
 * back from the front plane and most heights are measured up from the ground, so a taller blade
 * grows upward from the ground and a larger drum grows up and back. Parts share no state except
 * the palette. The palette is filled by calls at start-up, so a static initialiser in another
 * source file must not rely on it; use it once the program is running.
 */
#include "app/scene/VehicleParts.h"

#include "app/scene/VehicleMesh.h"
#include "ui/VeloGlobal.h"

namespace tessera {

namespace {

using V = te::Vector3;
using A = VehicleMesh::Axis;
using C = te::Color;

constexpr float G = VehicleParts::kGround;
constexpr float F = VehicleParts::kFront;

}  // namespace

C VehicleParts::hex(const char* h) {
    return VeloGlobal::HexToColor(h);
}

const C VehicleParts::kSteel = hex("8A94A6"), VehicleParts::kDark = hex("2F3542"),
        VehicleParts::kRubber = hex("22252B"), VehicleParts::kGlass = hex("9AD8F5"),
        VehicleParts::kWhite = hex("F4F6F8"), VehicleParts::kChrome = hex("C9D1DB"),
        VehicleParts::kGlow = hex("7CF6FF"), VehicleParts::kRed = hex("E84545"),
        VehicleParts::kAmber = hex("FFB300");

// ---- blades: the pushing face, always at the front of the box ----

void VehicleParts::flatBlade(VehicleMesh& m, C c, float h, float w) {
    // Half the depth is taken off F, which puts the front face exactly on the front plane; change
    // 0.14 and 0.07 together.
    m.box({0, G + h / 2, F - 0.07f}, {w, h, 0.14f}, c);
    m.box({0, G + 0.04f, F - 0.05f}, {w, 0.08f, 0.1f}, kSteel);  // the cutting edge
}

void VehicleParts::curvedBlade(VehicleMesh& m, C c, float h, float w) {
    // A mouldboard: slats leaning back as they rise.
    const int n = 5;
    for (int i = 0; i < n; ++i) {
        // t is the middle of the slat, from 0.1 to 0.9 with five slats. Setback and tilt grow with
        // it: the top slat sits 0.08 + 0.16 * 0.81 = 0.21 behind F, turned 31.5 degrees. The extra
        // 0.02 of height overlaps the slats so no gaps open between them.
        const float t = (i + 0.5f) / n;
        const float y = G + t * h, z = F - 0.08f - 0.16f * t * t;
        m.box({0, y, z}, {w, h / n + 0.02f, 0.1f}, c, {-35.0f * t, 0, 0});
    }
    m.box({0, G + 0.04f, F - 0.05f}, {w, 0.08f, 0.1f}, kSteel);
}

void VehicleParts::vBlade(VehicleMesh& m, C c, float h) {
    // Turned by 22 degrees, a 1.38 half covers about 1.28 of width, so centres at 0.64 make the
    // halves meet at x = 0, where the post hides the seam.
    m.box({-0.64f, G + h / 2, F - 0.26f}, {1.38f, h, 0.12f}, c, {0, -22, 0});
    m.box({0.64f, G + h / 2, F - 0.26f}, {1.38f, h, 0.12f}, c, {0, 22, 0});
    m.cylinder({0, G + h / 2, F - 0.06f}, 0.08f, h, A::Y, kSteel, 8);
}

void VehicleParts::angledBlade(VehicleMesh& m, C c, float h) {
    // The turn swings the ends about 0.26 forward and back, which is why the centre sits 0.3
    // behind F.
    m.box({0, G + h / 2, F - 0.3f}, {2.5f, h, 0.12f}, c, {0, 12, 0});
}

void VehicleParts::drum(VehicleMesh& m, C c, float r, float w) {
    // Using r for both offsets keeps the drum touching the ground and the front plane at any
    // radius.
    m.cylinder({0, G + r, F - r}, r, w, A::X, c, 18);
    m.cylinder({0, G + r, F - r}, r * 0.45f, w + 0.1f, A::X, kDark, 10);
}

void VehicleParts::brush(VehicleMesh& m, C bristle, C core, float r, float w) {
    const V at{0, G + r, F - r};
    m.cylinder(at, r * 0.45f, w, A::X, core, 10);
    for (int i = 0; i < 10; ++i) {
        const float a = 36.0f * i;
        // Each slat passes through the axle and spans the whole diameter, so it shows on both
        // sides of the core.
        m.box(at, {w - 0.1f, 0.07f, r * 2}, bristle, {a, 0, 0});
    }
}

void VehicleParts::rake(VehicleMesh& m, C c, int teeth) {
    m.box({0, G + 0.5f, F - 0.2f}, {2.6f, 0.12f, 0.12f}, c);
    for (int i = 0; i < teeth; ++i) {
        // Needs at least two teeth, since one would divide zero by zero. Nine teeth stand 0.3
        // apart, seven 0.4.
        const float x = -1.2f + 2.4f * i / (teeth - 1);
        m.box({x, G + 0.26f, F - 0.1f}, {0.09f, 0.5f, 0.09f}, kSteel, {-15, 0, 0});
    }
}

void VehicleParts::bucket(VehicleMesh& m, C c) {
    m.box({0, G + 0.05f, F - 0.2f}, {2.5f, 0.08f, 0.4f}, kSteel);  // floor
    m.box({0, G + 0.38f, F - 0.4f}, {2.5f, 0.7f, 0.1f}, c);        // back
    m.box({-1.22f, G + 0.3f, F - 0.2f}, {0.08f, 0.5f, 0.4f}, c);   // sides
    m.box({1.22f, G + 0.3f, F - 0.2f}, {0.08f, 0.5f, 0.4f}, c);
    for (int i = 0; i < 6; ++i)
        m.box({-1.0f + 0.4f * i, G + 0.04f, F - 0.02f}, {0.12f, 0.07f, 0.08f}, kChrome);
}

void VehicleParts::twinRollers(VehicleMesh& m, C c) {
    m.cylinder({-0.66f, G + 0.3f, F - 0.3f}, 0.3f, 1.22f, A::X, c, 16);
    m.cylinder({0.66f, G + 0.3f, F - 0.3f}, 0.3f, 1.22f, A::X, c, 16);
    m.box({0, G + 0.62f, F - 0.3f}, {2.6f, 0.08f, 0.16f}, kDark);
}

void VehicleParts::wedge(VehicleMesh& m, C c, float h) {
    m.ramp({0, G + h / 2, F - 0.3f}, {2.6f, h, 0.6f}, c);
}

// ---- bodies: behind the blade ----

void VehicleParts::tracks(VehicleMesh& m, C c, float x, float len) {
    for (float sx : {-x, x}) {
        m.box({sx, G + 0.17f, -0.4f}, {0.34f, 0.3f, len}, kRubber);
        // The front roller is centred on the belt's end and the rear one 0.1 inside it. With len
        // 0.95 the belt ends at z 0.075 and the nose reaches 0.225.
        m.cylinder({sx, G + 0.17f, -0.4f + len / 2}, 0.15f, 0.36f, A::X, kRubber, 10);
        m.cylinder({sx, G + 0.17f, -0.4f - len / 2 + 0.1f}, 0.15f, 0.36f, A::X, kRubber, 10);
        m.box({sx, G + 0.35f, -0.4f}, {0.36f, 0.05f, len - 0.1f}, c);
    }
}

void VehicleParts::wheels(VehicleMesh& m, float r, float x, std::initializer_list<float> zs, C hub) {
    for (float z : zs)
        for (float sx : {-x, x}) {
            m.cylinder({sx, G + r, z}, r, 0.2f, A::X, kRubber, 14);
            // The hub is wider than the tyre and pushed out a little, otherwise the tyre would
            // cover it.
            m.cylinder({sx * 1.02f, G + r, z}, r * 0.5f, 0.22f, A::X, hub, 8);
        }
}

void VehicleParts::cab(VehicleMesh& m, C c, V at, V size, C glass) {
    // The position is the centre of the body, not its floor. The roof slab adds 0.05 above size.y
    // / 2, which matters when placing a beacon on top.
    m.box(at, size, c);
    m.box({at.x, at.y + size.y * 0.12f, at.z + size.z / 2 + 0.005f}, {size.x * 0.8f, size.y * 0.45f, 0.02f},
          glass);
    m.box({at.x + size.x / 2 + 0.005f, at.y + size.y * 0.12f, at.z}, {0.02f, size.y * 0.45f, size.z * 0.7f},
          glass);
    m.box({at.x - size.x / 2 - 0.005f, at.y + size.y * 0.12f, at.z}, {0.02f, size.y * 0.45f, size.z * 0.7f},
          glass);
    m.box({at.x, at.y + size.y / 2 + 0.025f, at.z}, {size.x + 0.06f, 0.05f, size.z + 0.06f}, kDark);
}

void VehicleParts::beacon(VehicleMesh& m, V at, C c) {
    m.cylinder(at, 0.06f, 0.06f, A::Y, kDark, 8);
    m.sphere({at.x, at.y + 0.08f, at.z}, 0.07f, c, {1, 1, 1}, 4, 8);
}

void VehicleParts::stack(VehicleMesh& m, V at, float h) {
    // Here the position is the foot of the pipe, so it can be set to the height of the surface
    // below.
    m.cylinder({at.x, at.y + h / 2, at.z}, 0.06f, h, A::Y, kDark, 8);
    m.cylinder({at.x, at.y + h, at.z}, 0.075f, 0.05f, A::Y, kSteel, 8);
}

void VehicleParts::arms(VehicleMesh& m, C c, float z0, float z1, float y) {
    for (float sx : {-0.75f, 0.75f}) {
        // z0 must lie in front of z1, or the length turns negative.
        const float len = z0 - z1;
        m.box({sx, y, (z0 + z1) / 2}, {0.1f, 0.1f, len}, c);
    }
}

void VehicleParts::hoverPads(VehicleMesh& m, C c, float x) {
    for (float sx : {-x, x}) {
        // The pad's underside is at G + 0.07, exactly where the glow ends.
        m.cylinder({sx, G + 0.14f, -0.4f}, 0.38f, 0.14f, A::Y, c, 18, 0.3f);
        m.cylinder({sx, G + 0.05f, -0.4f}, 0.3f, 0.04f, A::Y, kGlow, 18);
    }
}

void VehicleParts::hoverDisc(VehicleMesh& m, C c, float r) {
    m.cylinder({0, G + 0.16f, -0.35f}, r, 0.16f, A::Y, c, 22, r * 0.8f);
    m.cylinder({0, G + 0.05f, -0.35f}, r * 0.85f, 0.04f, A::Y, kGlow, 22);
}

void VehicleParts::deck(VehicleMesh& m, C c, float w, float h, float y, float z, float d) {
    m.box({0, y, z}, {w, h, d}, c);
}

}  // namespace tessera
