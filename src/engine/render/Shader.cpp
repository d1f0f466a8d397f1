#include "engine/render/Shader.h"

namespace te {

namespace {

using K = ShaderProperty::Kind;

const std::vector<ShaderInfo>& table() {
    static const std::vector<ShaderInfo> t = {
        {"Tessera/Lit",
         ShaderLook::Lit,
         {{"_Color", K::Color, Color::white()},
          {"_OverallBrightNess", K::Float, {}, 0},
          {"_MainTex", K::Texture}}},
        {"Tessera/Unlit",
         ShaderLook::Unlit,
         {{"_Color", K::Color, Color::white()}, {"_MainTex", K::Texture}}},
        {"Tessera/Transparent",
         ShaderLook::Transparent,
         {{"_Color", K::Color, Color::white()}, {"_MainTex", K::Texture}}},
        {"Tessera/Outline",
         ShaderLook::Outline,
         {{"_Color", K::Color, Color::white()},
          {"_OutlineColor", K::Color, Color::black()},
          {"_OutlineWidth", K::Float, {}, 0.06f},
          {"_OverallBrightNess", K::Float, {}, 0}}},
        // Lit, but a darkening (negative _OverallBrightNess b) leaves the model readable: its
        // colour goes greyer and towards _TintColor by |b| while its shading stays, and the edges
        // facing away from the camera light up in _RimColor (alpha: strength) by |b|. b = 0 draws
        // as Tessera/Lit; a positive b brightens as there.
        {"Tessera/LitTint",
         ShaderLook::LitTint,
         {{"_Color", K::Color, Color::white()},
          {"_OverallBrightNess", K::Float, {}, 0},
          {"_TintColor", K::Color, Color(0.3f, 0.34f, 0.45f, 1)},
          {"_RimColor", K::Color, Color(1, 1, 1, 0.6f)},
          {"_MainTex", K::Texture}}},
        {"Tessera/Gradient",
         ShaderLook::Gradient,
         {{"_Color", K::Color, Color::white()},
          {"_ColorMid", K::Color, Color::white()},
          {"_ColorTop", K::Color, Color::white()}}},
        {"Tessera/UnlitFlat", ShaderLook::Unlit, {{"_Color", K::Color, Color::white()}}, false},
        {"Tessera/Particle",
         ShaderLook::Particle,
         {{"_Color", K::Color, Color::white()}, {"_MainTex", K::Texture}}},
    };
    return t;
}

}  // namespace

const ShaderProperty* ShaderInfo::property(std::string_view name) const {
    // The match is exact and case-sensitive. The result points into this object's vector, so it
    // lasts only as long as that vector is unchanged.
    for (const ShaderProperty& p : properties)
        if (p.name == name) return &p;
    return nullptr;
}

const ShaderInfo* Shader::find(std::string_view id) {
    for (const ShaderInfo& s : table())
        if (s.id == id) return &s;
    return nullptr;
}

const ShaderInfo& Shader::fallback() {
    static const ShaderInfo f{"", ShaderLook::Lit, {}};
    return f;
}

std::vector<std::string_view> Shader::ids() {
    std::vector<std::string_view> out;
    for (const ShaderInfo& s : table()) out.push_back(s.id);
    return out;
}

}  // namespace te
