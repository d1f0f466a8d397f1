/*
 * Stores a material's property values by name and resolves what was not set against the defaults
 * of its shader. Setters go through store, which replaces or appends an entry and raises
 * m_version; getters go through lookup and then fall back. m_info points at the shader's
 * description, or at the fallback's when the id is unknown, so getters use it without a null
 * check.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace te {

Material::Material(std::string_view shaderId) : m_shaderId(shaderId), m_info(&Shader::fallback()) {
    setShader(shaderId);
    // Overwrites the step setShader just made, so a new material starts at version 1.
    m_version = 1;
}

// Textures are shared with the source, not duplicated. m_version is not taken over, so the copy
// does not continue the source's count.
Material::Material(const Material& other)
    : name(other.name),
      castShadows(other.castShadows),
      m_shaderId(other.m_shaderId),
      m_info(other.m_info),
      m_colors(other.m_colors),
      m_floats(other.m_floats),
      m_textures(other.m_textures),
      m_tiling(other.m_tiling) {}

std::shared_ptr<Material> Material::create(std::string_view shaderId) {
    return std::make_shared<Material>(shaderId);
}

// Property tables are left alone, so values set earlier survive a change of shader. An unknown id
// is still kept in m_shaderId.
void Material::setShader(std::string_view shaderId) {
    m_shaderId = std::string(shaderId);
    const ShaderInfo* info = Shader::find(shaderId);
    if (!info) {
        Log::warning(
            "Material '{}': unknown shader '{}'; it draws as a plain lit shader and declares no properties",
            name, shaderId);
        info = &Shader::fallback();
    }
    m_info = info;
    ++m_version;
}

bool Material::HasProperty(std::string_view n) const {
    return m_info->property(n) != nullptr;
}

template <class T>
T* Material::lookup(Table<T>& t, std::string_view n) {
    for (auto& [k, v] : t)
        if (k == n) return &v;
    return nullptr;
}
template <class T>
const T* Material::lookup(const Table<T>& t, std::string_view n) {
    for (const auto& [k, v] : t)
        if (k == n) return &v;
    return nullptr;
}
// The version rises even when the new value equals the old one. Appending may move the entries, so
// pointers from lookup do not outlive a store.
template <class T>
void Material::store(Table<T>& t, std::string_view n, T v) {
    if (T* p = lookup(t, n))
        *p = std::move(v);
    else
        t.emplace_back(std::string(n), std::move(v));
    ++m_version;
}

void Material::setColor(std::string_view n, const Color& c) {
    store(m_colors, n, c);
}
// A set value wins even if the shader does not declare the name; a default of another kind is
// ignored and gives the clear colour.
Color Material::getColor(std::string_view n) const {
    if (const Color* c = lookup(m_colors, n)) return *c;
    const ShaderProperty* p = m_info->property(n);
    return p && p->kind == ShaderProperty::Kind::Color ? p->color : Color::clear();
}
void Material::setFloat(std::string_view n, float v) {
    store(m_floats, n, v);
}
float Material::getFloat(std::string_view n) const {
    if (const float* f = lookup(m_floats, n)) return *f;
    const ShaderProperty* p = m_info->property(n);
    return p && p->kind == ShaderProperty::Kind::Float ? p->value : 0.0f;
}
void Material::setTexture(std::string_view n, std::shared_ptr<Texture> t) {
    store(m_textures, n, std::move(t));
}
std::shared_ptr<Texture> Material::getTexture(std::string_view n) const {
    const auto* t = lookup(m_textures, n);
    return t ? *t : nullptr;
}
void Material::setTextureScale(std::string_view n, Vector2 s) {
    // Starts from the stored entry so that changing the scale keeps the offset.
    Tiling t = lookup(m_tiling, n) ? *lookup(m_tiling, n) : Tiling{};
    t.scale = s;
    store(m_tiling, n, t);
}
Vector2 Material::getTextureScale(std::string_view n) const {
    const Tiling* t = lookup(m_tiling, n);
    return t ? t->scale : Vector2(1, 1);
}
void Material::setTextureOffset(std::string_view n, Vector2 o) {
    Tiling t = lookup(m_tiling, n) ? *lookup(m_tiling, n) : Tiling{};
    t.offset = o;
    store(m_tiling, n, t);
}
Vector2 Material::getTextureOffset(std::string_view n) const {
    const Tiling* t = lookup(m_tiling, n);
    return t ? t->offset : Vector2(0, 0);
}

// Shader, name and castShadows stay as they are. Defaults become set values: if the other's shader
// declares a float of 0.5 it never set, 0.5 is stored here and outlasts a later setShader.
void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (&other == this) return;
    // The other's effective values: what it set, plus its shader's defaults for what it did not.
    Table<Color> colors = other.m_colors;
    Table<float> floats = other.m_floats;
    for (const ShaderProperty& p : other.m_info->properties) {
        if (p.kind == ShaderProperty::Kind::Color && !lookup(colors, p.name))
            colors.emplace_back(std::string(p.name), p.color);
        if (p.kind == ShaderProperty::Kind::Float && !lookup(floats, p.name))
            floats.emplace_back(std::string(p.name), p.value);
    }
    m_colors = std::move(colors);
    m_floats = std::move(floats);
    m_textures = other.m_textures;
    m_tiling = other.m_tiling;
    ++m_version;
}

}  // namespace te
