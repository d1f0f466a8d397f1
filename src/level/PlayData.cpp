/*
 * Turns JSON text or a file into a PlayData. Both entry points end in read(), which starts from a
 * default-constructed record and passes each section to code that overwrites fields in place, so a
 * key that is left out keeps its default. The finished record leaves through doc.finish() as a
 * result that holds either the data or the error. In each section the key check comes after the
 * last read.
 */
#include "level/PlayData.h"

#include "engine/data/DataDocument.h"
#include "engine/data/DataList.h"

namespace tessera {

namespace {

// The lower bound is above zero, so a massless body is refused for the scooper and the loose cubes
// alike.
constexpr te::NumberRange kMass{0.001, 1e6};
constexpr te::NumberRange kDrag{0, 1000};

void readScooper(te::DataSection s, PlayData::Scooper& c) {
    s.vector3("position", c.position, {-1000, 1000});
    s.vector3("size", c.size, {0.01, 100});
    s.colour("color", c.color);
    s.number("mass", c.mass, kMass);
    s.number("drag", c.drag, kDrag);
    s.number("angularDrag", c.angularDrag, kDrag);
    s.number("grip", c.grip, {0, 100});
    s.number("lip", c.lip, {0, 10});
    s.number("lipWidth", c.lipWidth, {0.01, 10});
    // The tuned values of the ScooperTuning base sit in this same section, so they must be read
    // before the key check below, or their keys would count as unknown.
    c.read(s);
    s.onlyKnownKeys();
}

void readLooseCube(te::DataSection s, PlayData::LooseCube& c) {
    s.number("mass", c.mass, kMass);
    s.number("drag", c.drag, kDrag);
    s.number("angularDrag", c.angularDrag, kDrag);
    s.number("size", c.size, {0.1, 1});
    s.onlyKnownKeys();
}

void readTheme(te::DataSection s, PlayData& d) {
    s.colour("outlineColor", d.outlineColor);
    s.colour("flashMaterialColor", d.flashMaterialColor);
    // An absent list keeps the single default theme. A present one replaces it: three entries give
    // three default themes, and a colour missing from an entry falls back to the Theme default,
    // not to the entry before it.
    if (te::DataList list = s.list("themes", {1}); list.present()) {
        d.themes.assign(list.size(), ThemeManager::Theme{});
        for (size_t i = 0; i < list.size(); ++i) {
            te::DataSection t = list.section(i);
            t.colour("movingCubeColor", d.themes[i].movingCubeColor);
            t.colour("fogColor", d.themes[i].fogColor);
            t.onlyKnownKeys();
        }
    }
    // Works like the themes above, but with its own length: the two lists need not match.
    if (te::DataList list = s.list("OuterGradients", {1}); list.present()) {
        d.OuterGradients.assign(list.size(), ThemeManager::BGGradient{});
        for (size_t i = 0; i < list.size(); ++i) {
            te::DataSection g = list.section(i);
            g.colour("TopColor", d.OuterGradients[i].TopColor);
            g.colour("MiddleColor", d.OuterGradients[i].MiddleColor);
            g.colour("BottomColor", d.OuterGradients[i].BottomColor);
            g.onlyKnownKeys();
        }
    }
    s.onlyKnownKeys();
}

te::DataResult<PlayData> read(te::DataDocument doc) {
    PlayData d;
    te::DataSection root = doc.root();
    readScooper(root.section("scooper"), d.scooper);
    readLooseCube(root.section("looseCube"), d.looseCube);
    te::DataSection joystick = root.section("joystick");
    joystick.number("global_radius", d.global_radius, {1, 10000});
    joystick.onlyKnownKeys();
    te::DataSection player = root.section("player");
    player.number("hapicTimerWindow", d.hapicTimerWindow, {0, 10});
    player.colour("flashColor", d.flashColor);
    player.onlyKnownKeys();
    readTheme(root.section("theme"), d);
    root.onlyKnownKeys();
    return doc.finish(std::move(d));
}

}  // namespace

te::DataResult<PlayData> PlayData::parse(std::string_view text, std::string_view fileName) {
    return read(te::DataDocument::parse(text, std::string(fileName)));
}

te::DataResult<PlayData> PlayData::load(const std::string& path) {
    return read(te::DataDocument::load(path));
}

}  // namespace tessera
