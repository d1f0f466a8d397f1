#pragma once
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace te {

/// How the GL backend draws a shader.
enum class ShaderLook {
    Lit,          ///< vertex colour × _Color, one directional light, fog
    Unlit,        ///< vertex colour × _Color, fog
    Transparent,  ///< unlit, alpha blended, drawn after the opaque batches
    Outline,      ///< lit, plus an outline shell in _OutlineColor
    LitTint,      ///< lit; a negative _OverallBrightNess mutes towards _TintColor, with a _RimColor edge
    Gradient,     ///< unlit vertical gradient over the mesh's uv.y: _Color, _ColorMid, _ColorTop
    Particle      ///< unlit, alpha blended (bright skies would wash additive sparks out)
};

/// A property a shader declares, with the value a material has until it sets its own.
struct ShaderProperty {
    enum class Kind { Color, Float, Texture };
    std::string_view name;
    Kind kind;
    Color color{};
    float value = 0;
};

/// A shader id the engine knows: what it draws and the properties it declares.
struct ShaderInfo {
    std::string_view id;
    ShaderLook look;
    std::vector<ShaderProperty> properties;
    /// Whether the mesh's vertex colours tint the look; a flat look draws _Color alone.
    bool vertexColors = true;

    const ShaderProperty* property(std::string_view name) const;
    bool transparent() const { return look == ShaderLook::Transparent || look == ShaderLook::Particle; }
};

/// The built-in shaders, by id ("Tessera/Lit", "Tessera/Unlit", "Tessera/Transparent",
/// "Tessera/Outline", "Tessera/LitTint", "Tessera/Gradient", "Tessera/Particle", "Tessera/UnlitFlat":
/// unlit in _Color alone, whatever the mesh's colours).
class Shader {
public:
    /// The shader with this id, or nullptr.
    static const ShaderInfo* find(std::string_view id);
    /// What an unknown id draws as: lit, declaring no properties.
    static const ShaderInfo& fallback();
    static std::vector<std::string_view> ids();
};

}  // namespace te
