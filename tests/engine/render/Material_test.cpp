/*
 * Exercises a material as a set of values stored by property name next to the name of a shader.
 * The shader decides which properties HasProperty reports and what default a property has when no
 * value was set. Since values are stored apart from the shader, they outlive a swap, and a copy
 * between materials can move them without changing the target's shader. The version number tells
 * whether a call changed the material.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

using namespace te;

TEST(Material, HasPropertyAnswersForTheShader) {
    struct Case {
        const char* shader;
        const char* property;
        bool has;
    } cases[] = {
        {"Tessera/Lit", "_Color", true},
        {"Tessera/Lit", "_OverallBrightNess", true},
        {"Tessera/Lit", "_ColorTop", false},
        {"Tessera/Gradient", "_ColorTop", true},
        {"Tessera/Gradient", "_ColorMid", true},
        {"Tessera/Gradient", "_OverallBrightNess", false},
        {"Tessera/Outline", "_OutlineColor", true},
        {"Tessera/Unlit", "_MainTex", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shader) + " " + c.property);
        EXPECT_EQ(Material(c.shader).HasProperty(c.property), c.has);
    }
}

TEST(Material, ValuesSurviveAShaderSwap) {
    Material m("Tessera/Lit");
    m.setColor(Color::red());
    m.setFloat("_OverallBrightNess", -0.65f);
    // The brightness was set under the old shader and must still be readable after the swap. The
    // outline colour was never set, so it is answered from the new shader's default.
    m.setShader("Tessera/Outline");
    EXPECT_EQ(m.shader(), "Tessera/Outline");
    EXPECT_EQ(m.color(), Color::red());
    EXPECT_FLOAT_EQ(m.getFloat("_OverallBrightNess"), -0.65f);
    EXPECT_EQ(m.getColor("_OutlineColor"), Color::black()) << "the new shader's default";
}

TEST(Material, UnknownShaderDeclaresNothingAndIsLogged) {
    // The capture has to exist before the material, because the unknown name is logged while the
    // material is made or first asked.
    LogCapture log;
    Material m("Custom/Nope");
    EXPECT_FALSE(m.HasProperty("_Color"));
    EXPECT_TRUE(log.contains("Custom/Nope"));
    m.setColor(Color::green());  // stored anyway, as a later swap may declare it
    m.setShader("Tessera/Unlit");
    EXPECT_EQ(m.color(), Color::green());
}

TEST(Material, CopyPropertiesTakesValuesAndDefaultsButNotTheShader) {
    Material outline("Tessera/Outline");
    outline.setColor(Color::blue());
    outline.setTextureScale("_MainTex", {4, 2});
    Material target("Tessera/Lit");
    target.setColor(Color::red());
    target.setColor("_OutlineColor", Color::white());
    // The source had its colour and texture scale set, but never its outline colour. The copy
    // still replaces the target's white with black, so it carries over the source's effective
    // values and not just the ones that were set.
    target.CopyPropertiesFromMaterial(outline);
    EXPECT_EQ(target.shader(), "Tessera/Lit");
    EXPECT_EQ(target.color(), Color::blue());
    EXPECT_EQ(target.getColor("_OutlineColor"), Color::black()) << "outline's default replaces our own value";
    EXPECT_FLOAT_EQ(target.getFloat("_OutlineWidth"), outline.getFloat("_OutlineWidth"));
    EXPECT_EQ(target.mainTextureScale(), Vector2(4, 2));
    // The look of the outline, in the loose cubes' own colour: shader swap, colour, copy.
    target.setShader(outline.shader());
    EXPECT_EQ(target.getColor("_OutlineColor"), Color::black());
    // Copying from itself changes nothing.
    uint64_t v = target.version();
    target.CopyPropertiesFromMaterial(target);
    EXPECT_EQ(target.version(), v);
}

TEST(Material, TilingAndTextures) {
    Material m("Tessera/Unlit");
    // A material with nothing set answers with a scale of 1 and no texture. The same scale comes
    // back further down for "_Other", a name that was never set.
    EXPECT_EQ(m.mainTextureScale(), Vector2(1, 1));
    EXPECT_EQ(m.mainTexture(), nullptr);
    auto grid = Texture::grid(32, 2, Color::black(), Color::white());
    m.setMainTexture(grid);
    m.setMainTextureScale({16, 9});
    m.setTextureOffset("_MainTex", {0.5f, 0});
    EXPECT_EQ(m.mainTexture(), grid);
    EXPECT_EQ(m.mainTextureScale(), Vector2(16, 9));
    EXPECT_EQ(m.getTextureOffset("_MainTex"), Vector2(0.5f, 0));
    EXPECT_EQ(m.getTextureScale("_Other"), Vector2(1, 1));
    // Grid: border pixels are the line colour, the middle is the fill.
    EXPECT_EQ(grid->image().pixel(0, 0), Color::black());
    // Pixel 16 is the middle of the 32-pixel side and 31 is its last column, so the checks cover
    // the fill and the far edge as well as the corner.
    EXPECT_EQ(grid->image().pixel(16, 16), Color::white());
    EXPECT_EQ(grid->image().pixel(31, 16), Color::black());
}

TEST(Material, CloneIsIndependent) {
    auto shared = Material::create("Tessera/Lit");
    shared->setColor(Color::red());
    auto copy = shared->clone();
    // Only the copy is changed after cloning, so red in the original shows that the two do not
    // share their values.
    copy->setColor(Color::green());
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(copy->color(), Color::green());
    EXPECT_EQ(copy->shader(), shared->shader());
}
