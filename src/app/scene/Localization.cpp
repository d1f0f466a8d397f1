#include "app/scene/Localization.h"

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/DataDocument.h"
#include "engine/data/DataSection.h"
#include "engine/platform/AppInfo.h"
#include "engine/ui/Text.h"
#include "ui/LocalizeString.h"
#include "ui/UiSceneData.h"

namespace tessera {

namespace {

namespace fs = std::filesystem;

// Every text of ui.json by key, with its English text from ui.json.
std::vector<std::pair<std::string*, std::string>> textsOf(UiSceneData::Texts& t) {
    // The pointers lead into t, so the list is usable only while t lives, and writing through one
    // changes t itself.
    std::vector<std::pair<std::string*, std::string>> out;
    for (const auto& [key, field] : UiSceneData::Texts::keys()) out.emplace_back(&(t.*field), key);
    return out;
}

// Texts the game composes or sets at run time (no label shows them as authored): chosen before the
// screens are built.
bool setAtRunTime(const std::string& key) {
    return key == "levelPrefix" || key == "on" || key == "off" || key == "speedUp" || key == "spin" ||
           key == "videoNotAvailable" || key == "ok";
}

// The seven translations of one text, each held to `rule`.
void readText(te::DataSection& s, Translations::Text& t, te::TextRule rule) {
    s.text("Russia", t.Russia, rule);
    s.text("Korea", t.Korea, rule);
    s.text("Japan", t.Japan, rule);
    s.text("Spain", t.Spain, rule);
    s.text("Germany", t.Germany, rule);
    s.text("Chinese_Simple", t.Chinese_Simple, rule);
    s.text("Chinese_Traditional", t.Chinese_Traditional, rule);
    s.onlyKnownKeys();
}

// `english` in `lang`; nothing when that translation is blank (the text then stays English).
std::optional<std::string> inLanguage(const std::string& english, const Translations::Text& x,
                                      CURRENT_LANGUAGE lang) {
    const std::array<const std::string*, 8> all{
        &english, &x.Russia,  &x.Korea,          &x.Japan,
        &x.Spain, &x.Germany, &x.Chinese_Simple, &x.Chinese_Traditional};
    const std::string& t = LocalizeString::textOf(all, lang);
    if (t.find_first_not_of(" \t") == std::string::npos) return std::nullopt;
    return t;
}

void fill(LocalizeString& l, const std::string& english, const Translations::Text& t) {
    l.Default_String = english;
    l.English = english;
    l.Russia = t.Russia;
    l.Korea = t.Korea;
    l.Japan = t.Japan;
    l.Spain = t.Spain;
    l.Germany = t.Germany;
    l.Chinese_Simple = t.Chinese_Simple;
    l.Chinese_Traditional = t.Chinese_Traditional;
}

// Every translated text by its English: the texts of ui.json, then the phrases.
std::map<std::string, const Translations::Text*> byEnglishOf(const Translations& tr,
                                                             const UiSceneData::Texts& english) {
    UiSceneData::Texts texts = english;
    std::map<std::string, const Translations::Text*> out;
    for (auto& [field, key] : textsOf(texts))
        if (!field->empty()) out.emplace(*field, &tr.byKey.at(key));
    for (const auto& [en, t] : tr.phrases) out.emplace(en, &t);
    return out;
}

}  // namespace

bool readTranslations(const std::string& assetsDir, Translations& out, std::string& error) {
    te::DataDocument doc = te::DataDocument::load(fs::path(assetsDir) / "data" / "localization.json");
    te::DataSection root = doc.root();
    te::DataSection texts = root.section("texts");
    UiSceneData::Texts known;
    for (auto& [field, key] : textsOf(known)) {
        te::DataSection s = texts.section(key.c_str());
        readText(s, out.byKey[key], te::TextRule::Any);
    }
    texts.onlyKnownKeys();
    // Every phrase is translated into every language: a blank one would show English unnoticed.
    te::DataSection phrases = root.section("phrases");
    for (const std::string& english : phrases.keys()) {
        te::DataSection s = phrases.section(english.c_str());
        readText(s, out.phrases[english], te::TextRule::NotEmpty);
    }
    root.onlyKnownKeys();
    if (!doc.ok()) {
        error = doc.error().message();
        return false;
    }
    return true;
}

void localizeTexts(const Translations& tr, UiSceneData& ui) {
    // The words captions are composed of, known before any component wakes and composes one.
    LocalizeString::phrases.clear();
    const auto lang = LocalizeString::fromDevice(te::AppInfo::language());
    if (!lang) return;
    for (const auto& [en, x] : byEnglishOf(tr, ui.texts))
        if (auto t = inLanguage(en, *x, *lang)) LocalizeString::phrases.emplace(en, std::move(*t));
    for (auto& [field, key] : textsOf(ui.texts)) {
        if (!setAtRunTime(key)) continue;
        if (auto t = inLanguage(*field, tr.byKey.at(key), *lang)) *field = std::move(*t);
    }
}

void localizeLabels(te::Scene& scene, const Translations& tr, const UiSceneData& english) {
    const auto byEnglish = byEnglishOf(tr, english.texts);
    std::vector<te::Text*> labels;
    for (te::GameObject* root : scene.roots()) root->getComponentsInChildren<te::Text>(labels, true);
    for (te::Text* label : labels) {
        auto it = byEnglish.find(label->text());
        if (it == byEnglish.end() || label->getComponent<LocalizeString>()) continue;
        te::GameObject& go = label->gameObject();
        // Its values first, then Awake, as for every component of the scene data (a label not yet
        // active wakes, and picks its text, when it is first shown).
        const bool active = go.activeSelf();
        go.setActive(false);
        fill(go.addComponent<LocalizeString>(), it->first, *it->second);
        go.setActive(active);
    }
}

}  // namespace tessera
