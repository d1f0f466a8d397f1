#pragma once
// The parts every vehicle body model is built from: the palette, the blades (the pushing face, always
// at the front of the scooper's box) and the bodies behind them. Coordinates are the model frame of
// VehicleModels (x right, y up, z forward), before the model is fitted into the scooper's box.
#include <initializer_list>

#include "engine/math/Color.h"
#include "engine/math/Types.h"

namespace tessera {

class VehicleMesh;

class VehicleParts {
public:
    static constexpr float kGround = -0.55f;  ///< the ground under the scooper
    static constexpr float kFront = 0.3f;     ///< the front of the box

    /// A colour from its hex text ("RRGGBB").
    static te::Color hex(const char* h);
    static const te::Color kSteel, kDark, kRubber, kGlass, kWhite, kChrome, kGlow, kRed, kAmber;

    // blades: the pushing face, always at the front of the box
    static void flatBlade(VehicleMesh& m, te::Color c, float h = 0.72f, float w = 2.6f);
    static void curvedBlade(VehicleMesh& m, te::Color c, float h = 0.8f, float w = 2.6f);
    static void vBlade(VehicleMesh& m, te::Color c, float h = 0.7f);
    static void angledBlade(VehicleMesh& m, te::Color c, float h = 0.66f);
    static void drum(VehicleMesh& m, te::Color c, float r = 0.36f, float w = 2.5f);
    static void brush(VehicleMesh& m, te::Color bristle, te::Color core, float r = 0.34f, float w = 2.5f);
    static void rake(VehicleMesh& m, te::Color c, int teeth = 9);
    static void bucket(VehicleMesh& m, te::Color c);
    static void twinRollers(VehicleMesh& m, te::Color c);
    static void wedge(VehicleMesh& m, te::Color c, float h = 0.6f);

    // bodies: behind the blade
    static void tracks(VehicleMesh& m, te::Color c, float x = 0.95f, float len = 0.95f);
    static void wheels(VehicleMesh& m, float r, float x, std::initializer_list<float> zs,
                       te::Color hub = kChrome);
    static void cab(VehicleMesh& m, te::Color c, te::Vector3 at, te::Vector3 size, te::Color glass = kGlass);
    static void beacon(VehicleMesh& m, te::Vector3 at, te::Color c = kAmber);
    static void stack(VehicleMesh& m, te::Vector3 at, float h = 0.35f);
    static void arms(VehicleMesh& m, te::Color c, float z0 = kFront - 0.2f, float z1 = -0.45f,
                     float y = kGround + 0.35f);
    static void hoverPads(VehicleMesh& m, te::Color c, float x = 0.8f);
    static void hoverDisc(VehicleMesh& m, te::Color c, float r = 0.55f);
    static void deck(VehicleMesh& m, te::Color c, float w = 1.9f, float h = 0.3f, float y = kGround + 0.3f,
                     float z = -0.4f, float d = 0.85f);
};

}  // namespace tessera
