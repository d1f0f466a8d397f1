#include "app/scene/UiSceneData.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/FileBytes.h"
#include "ui/VeloGlobal.h"

using nlohmann::json;

namespace tessera {

namespace {

// Reads one object of the file into a copy of the defaults; the first problem stops the read with
// the key's full path ("colors.accent") and what is wrong.
struct Reader {
    std::string& error;
    std::string path;  // "" or "section."
    const json* obj = nullptr;

    bool ok() const { return error.empty(); }
    void fail(const std::string& key, const std::string& what) {
        if (error.empty()) error = path + key + ": " + what;
    }
    const json* at(const char* key) {
        if (!ok() || !obj) return nullptr;
        auto it = obj->find(key);
        return it == obj->end() ? nullptr : &*it;
    }
    // Every key of the object must be one of `known`: a typo must not pass silently.
    void only(std::initializer_list<const char*> known) {
        if (!ok() || !obj) return;
        for (auto it = obj->begin(); it != obj->end(); ++it) {
            bool found = false;
            for (const char* k : known) found = found || it.key() == k;
            if (!found) return fail(it.key(), "is not a known key");
        }
    }
    Reader section(const char* key) {
        Reader r{error, path + key + ".", nullptr};
        if (const json* j = at(key)) {
            if (!j->is_object())
                fail(key, "must be an object");
            else
                r.obj = j;
        }
        return r;
    }
    void number(const char* key, float& v, float min, float max) {
        const json* j = at(key);
        if (!j) return;
        if (!j->is_number()) return fail(key, "must be a number");
        const double d = j->get<double>();
        if (!(d >= min && d <= max)) return fail(key, "must be between " + num(min) + " and " + num(max));
        v = static_cast<float>(d);
    }
    void text(const char* key, std::string& v, bool allowEmpty = false) {
        const json* j = at(key);
        if (!j) return;
        if (!j->is_string()) return fail(key, "must be a text");
        if (!allowEmpty && j->get<std::string>().empty()) return fail(key, "must not be empty");
        v = j->get<std::string>();
    }
    void color(const char* key, te::Color& c) {
        const json* j = at(key);
        if (!j) return;
        if (!j->is_string()) return fail(key, "must be a colour text such as \"FF8A3DFF\"");
        const std::string s = j->get<std::string>();
        bool good = s.size() == 6 || s.size() == 8;
        for (char ch : s) good = good && std::isxdigit(static_cast<unsigned char>(ch));
        if (!good) return fail(key, "must be six or eight hexadecimal digits, not \"" + s + "\"");
        c = VeloGlobal::HexToColor(s);
    }
    void sound(const char* key, UiSceneData::Sound& s) {
        Reader r = section(key);
        r.only({"file", "volume"});
        r.text("file", s.file, true);
        if (!s.file.empty() &&
            (std::filesystem::path(s.file).is_absolute() || s.file.find("..") != std::string::npos))
            r.fail("file", "must be a path inside the assets folder, not \"" + s.file + "\"");
        r.number("volume", s.volume, 0, 1);
    }
    static std::string num(float f) {
        std::ostringstream o;
        o << f;
        return o.str();
    }
};

}  // namespace

bool UiSceneData::Parse(const std::string& text, const std::string& fileName, UiSceneData& out,
                        std::string& error) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        error = fileName + ": not valid JSON: " + e.what();
        return false;
    }
    if (!root.is_object()) {
        error = fileName + ": the file must hold one JSON object";
        return false;
    }
    UiSceneData d = out;
    std::string problem;
    Reader top{problem, "", &root};
    top.only({"colors", "texts", "layout", "timings", "sounds"});

    Reader c = top.section("colors");
    c.only({"ink", "light", "panel", "accent", "good", "muted", "dim", "track", "fill", "shadow"});
    c.color("ink", d.colors.ink);
    c.color("light", d.colors.light);
    c.color("panel", d.colors.panel);
    c.color("accent", d.colors.accent);
    c.color("good", d.colors.good);
    c.color("muted", d.colors.muted);
    c.color("dim", d.colors.dim);
    c.color("track", d.colors.track);
    c.color("fill", d.colors.fill);
    c.color("shadow", d.colors.shadow);

    Reader t = top.section("texts");
    t.only({"title", "hint", "levelPrefix", "next", "completed", "tapToBreak", "skip", "settings", "music",
            "sound", "haptic", "on", "off", "support", "website", "rate"});
    t.text("title", d.texts.title);
    t.text("hint", d.texts.hint, true);
    t.text("levelPrefix", d.texts.levelPrefix);
    t.text("next", d.texts.next);
    t.text("completed", d.texts.completed, true);
    t.text("tapToBreak", d.texts.tapToBreak);
    t.text("skip", d.texts.skip);
    t.text("settings", d.texts.settings);
    t.text("music", d.texts.music);
    t.text("sound", d.texts.sound);
    t.text("haptic", d.texts.haptic);
    t.text("on", d.texts.on);
    t.text("off", d.texts.off);
    t.text("support", d.texts.support);
    t.text("website", d.texts.website);
    t.text("rate", d.texts.rate);

    Reader l = top.section("layout");
    l.only({"hudTop", "progressWidth", "titleY", "hintY", "bannerY"});
    l.number("hudTop", d.layout.hudTop, 30, 400);
    l.number("progressWidth", d.layout.progressWidth, 100, 420);
    l.number("titleY", d.layout.titleY, 0, 1);
    l.number("hintY", d.layout.hintY, 0, 1);
    l.number("bannerY", d.layout.bannerY, 0, 1);

    Reader tm = top.section("timings");
    tm.only({"windowClose", "windowOpen", "viewFade", "nextLock"});
    tm.number("windowClose", d.timings.windowClose, 0, 5);
    tm.number("windowOpen", d.timings.windowOpen, 0, 5);
    tm.number("viewFade", d.timings.viewFade, 0, 5);
    tm.number("nextLock", d.timings.nextLock, 0, 10);

    Reader s = top.section("sounds");
    s.only({"click", "error", "shopSwipe", "newCharacter", "levelComplete", "music"});
    s.sound("click", d.click);
    s.sound("error", d.error);
    s.sound("shopSwipe", d.shopSwipe);
    s.sound("newCharacter", d.newCharacter);
    s.sound("levelComplete", d.levelComplete);
    s.sound("music", d.music);

    if (!problem.empty()) {
        error = fileName + ": " + problem;
        return false;
    }
    out = std::move(d);
    return true;
}

bool UiSceneData::Load(const std::string& assetsDir, UiSceneData& out, std::string& error) {
    const std::filesystem::path file = std::filesystem::path(assetsDir) / "data" / "ui.json";
    const std::optional<std::string> text = te::readFileBytes(file);
    if (!text) {
        error = file.string() + ": cannot be read";
        return false;
    }
    UiSceneData d = out;
    if (!Parse(*text, file.string(), d, error)) return false;
    for (Sound* s : {&d.click, &d.error, &d.shopSwipe, &d.newCharacter, &d.levelComplete, &d.music}) {
        if (s->file.empty()) continue;
        auto load = te::AudioClip::loadWav((std::filesystem::path(assetsDir) / s->file).string());
        if (!load.clip) {
            error = file.string() + ": sounds: " + load.error;
            return false;
        }
        s->clip = std::move(load.clip);
    }
    out = std::move(d);
    return true;
}

}  // namespace tessera
