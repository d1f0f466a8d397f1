#pragma once
// The scene values of the play field that the board data does not hold: the scooper and its tuning,
// the loose cubes' body, the joystick, the level run controller and the level palettes
// (assets/data/play.json). Every key is optional; an unknown key or a bad value (vector components
// included) is an error naming the file, the key and the value.
#include <string>
#include <string_view>
#include <vector>

#include "collection/ThemeManager.h"
#include "engine/data/DataResult.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "settings/ScooperTuning.h"

namespace tessera {

struct PlayData {
    /// The body and look of the scooper; its tuned values are the base record's.
    struct Scooper : ScooperTuning {
        te::Vector3 position{0, 0.55f, -6};
        te::Vector3 size{3.2f, 0.45f, 1.1f};  ///< width, depth (along the push), height
        te::Color color = te::Color::FromBytes(255, 138, 61);
        float mass = 20, drag = 10, angularDrag = 8;
        float grip = 0.6f;  ///< friction coefficient of its collider: how well a cube holds on its face
        /// How far the blade's two ends reach forward of its face, and how thick they are (world units
        /// at the normal size): a cube on the face is held there through a turn. 0: a flat blade.
        float lip = 0, lipWidth = 0.12f;
    } scooper;
    struct LooseCube {
        float mass = 1, drag = 0.6f, angularDrag = 0.8f, size = 0.96f;
    } looseCube;
    float global_radius = 100;
    float hapicTimerWindow = 0.02f;
    te::Color flashColor = te::Color::white();
    std::vector<ThemeManager::Theme> themes{ThemeManager::Theme{}};
    std::vector<ThemeManager::BGGradient> OuterGradients{ThemeManager::BGGradient{}};
    te::Color outlineColor{0.12f, 0.12f, 0.19f, 1};
    te::Color flashMaterialColor = te::Color::black();

    /// Parses and validates JSON text; `fileName` names it in errors.
    static te::DataResult<PlayData> parse(std::string_view text, std::string_view fileName);
    /// Reads and parses a file.
    static te::DataResult<PlayData> load(const std::string& path);
};

}  // namespace tessera
