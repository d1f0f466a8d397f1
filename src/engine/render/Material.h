#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/render/Shader.h"

namespace te {

class Texture;

/// A shader id and named properties (colours such as "_Color", floats, textures with tiling).
/// Renderers hold materials by shared pointer: a change to a shared material shows on every renderer
/// that draws with it. Values survive a shader swap; a property the shader does not declare is
/// stored but HasProperty answers false for it.
class Material {
public:
    explicit Material(std::string_view shaderId = "Tessera/Lit");
    /// A new material with the same shader and values (its own identity and version).
    Material(const Material& other);
    Material& operator=(const Material&) = delete;
    static std::shared_ptr<Material> create(std::string_view shaderId = "Tessera/Lit");
    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

    std::string name;
    /// Whether what draws with it casts shadows (it receives them either way). Flat floors that
    /// nothing stands below need not: the shadow map then covers only what does cast, more sharply.
    bool castShadows = true;

    const std::string& shader() const { return m_shaderId; }
    /// Swaps the shader; the values stay. An unknown id is kept but draws as a plain lit shader (logged).
    void setShader(std::string_view shaderId);
    const ShaderInfo& shaderInfo() const { return *m_info; }

    /// True when the shader declares the property.
    bool HasProperty(std::string_view name) const;
    /// Takes every value of `other` (its own and its shader's defaults); the shader stays.
    void CopyPropertiesFromMaterial(const Material& other);

    void setColor(std::string_view name, const Color& c);
    /// The stored colour, else the shader's default, else clear.
    Color getColor(std::string_view name) const;
    void setFloat(std::string_view name, float v);
    float getFloat(std::string_view name) const;
    void setTexture(std::string_view name, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    /// Tiling (repeats per uv unit) and offset of a texture property; (1, 1) and (0, 0) by default.
    void setTextureScale(std::string_view name, Vector2 scale);
    Vector2 getTextureScale(std::string_view name) const;
    void setTextureOffset(std::string_view name, Vector2 offset);
    Vector2 getTextureOffset(std::string_view name) const;

    /// "_Color".
    Color color() const { return getColor("_Color"); }
    void setColor(const Color& c) { setColor("_Color", c); }
    /// "_MainTex" and its tiling.
    std::shared_ptr<Texture> mainTexture() const { return getTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> t) { setTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureScale() const { return getTextureScale("_MainTex"); }
    void setMainTextureScale(Vector2 s) { setTextureScale("_MainTex", s); }

    /// Bumped on every change; the renderer refreshes its uniforms when it moves.
    uint64_t version() const { return m_version; }

private:
    template <class T>
    using Table = std::vector<std::pair<std::string, T>>;
    struct Tiling {
        Vector2 scale{1, 1}, offset{0, 0};
    };
    template <class T>
    static T* lookup(Table<T>& t, std::string_view name);
    template <class T>
    static const T* lookup(const Table<T>& t, std::string_view name);
    template <class T>
    void store(Table<T>& t, std::string_view name, T v);

    std::string m_shaderId;
    const ShaderInfo* m_info;
    Table<Color> m_colors;
    Table<float> m_floats;
    Table<std::shared_ptr<Texture>> m_textures;
    Table<Tiling> m_tiling;
    uint64_t m_version = 1;
};

}  // namespace te
