/*
 * Reads data/ui.json into a UiSceneData: colours, texts, layout numbers, timings and sounds.
 * parse() and load() share read(), which goes through the sections in turn and gives numbers their
 * allowed ranges. Only load() goes on to the sound clips, so a parsed result has file names and
 * volumes but no clips loaded. One clip that cannot be loaded makes the whole load fail.
 */
#include "ui/UiSceneData.h"

#include <array>
#include <filesystem>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/data/DataDocument.h"

namespace tessera {

namespace {

// The sounds with their keys, for the reader and the loader of the clips.
auto soundsOf(UiSceneData& d) {
    // These point into d, so the array is valid only while d stays in place; load() builds a new
    // one after read() has moved the data into the result. Clips load in this order too, so the
    // first bad one is the one reported.
    return std::array{std::pair{"click", &d.click},
                      std::pair{"error", &d.error},
                      std::pair{"shopSwipe", &d.shopSwipe},
                      std::pair{"newCharacter", &d.newCharacter},
                      std::pair{"levelComplete", &d.levelComplete},
                      std::pair{"pictureDone", &d.pictureDone},
                      std::pair{"music", &d.music}};
}

void readColours(te::DataSection c, UiSceneData::Palette& p) {
    // The pairs are copied, but field is a pointer, so the colours still land in p.
    for (auto [key, field] :
         {std::pair{"ink", &p.ink}, std::pair{"light", &p.light}, std::pair{"panel", &p.panel},
          std::pair{"accent", &p.accent}, std::pair{"good", &p.good}, std::pair{"muted", &p.muted},
          std::pair{"dim", &p.dim}, std::pair{"track", &p.track}, std::pair{"fill", &p.fill},
          std::pair{"shadow", &p.shadow}})
        c.colour(key, *field);
    // Comes last, once all the keys of the section have been asked for.
    c.onlyKnownKeys();
}

void readTexts(te::DataSection t, UiSceneData::Texts& x) {
    for (const auto& [key, field] : UiSceneData::Texts::keys()) {
        // The hint and the completion banner may be switched off with an empty text; the rest label
        // buttons and windows.
        const std::string_view k = key;
        // k is a string_view so that == compares characters; on key itself it would compare
        // pointers.
        if (k == "hint" || k == "completed")
            t.text(key, x.*field);
        else
            t.text(key, x.*field, te::TextRule::NotEmpty);
    }
    t.onlyKnownKeys();
}

void readSound(te::DataSection s, UiSceneData::Sound& into) {
    s.text("file", into.file);
    const std::filesystem::path file(into.file);
    // Refuses an absolute path and any "..", even inside a name: "a..b.wav" fails just as
    // "../b.wav" does. An empty name passes and means no clip, as load() skips it.
    if (!into.file.empty() && (file.is_absolute() || into.file.find("..") != std::string::npos))
        s.fail("file", "a path inside the assets folder");
    s.number("volume", into.volume, {0, 1});
    s.onlyKnownKeys();
}

}  // namespace

// Each entry pairs a key of the file with a pointer to member, so one loop in readTexts can fill
// any Texts object. A field left out of this table is never read from the file.
const std::vector<std::pair<const char*, std::string UiSceneData::Texts::*>>& UiSceneData::Texts::keys() {
    using T = UiSceneData::Texts;
    static const std::vector<std::pair<const char*, std::string T::*>> k{
        {"title", &T::title},
        {"hint", &T::hint},
        {"levelPrefix", &T::levelPrefix},
        {"next", &T::next},
        {"completed", &T::completed},
        {"tapToBreak", &T::tapToBreak},
        {"skip", &T::skip},
        {"settings", &T::settings},
        {"music", &T::music},
        {"sound", &T::sound},
        {"haptic", &T::haptic},
        {"on", &T::on},
        {"off", &T::off},
        {"support", &T::support},
        {"website", &T::website},
        {"rate", &T::rate},
        {"speedUp", &T::speedUp},
        {"spin", &T::spin},
        {"consentTitle", &T::consentTitle},
        {"consentBody", &T::consentBody},
        {"consentAds", &T::consentAds},
        {"consentAnalytics", &T::consentAnalytics},
        {"accept", &T::accept},
        {"consentContinue", &T::consentContinue},
        {"privacyPolicy", &T::privacyPolicy},
        {"rateTitle", &T::rateTitle},
        {"rateMessage", &T::rateMessage},
        {"notNow", &T::notNow},
        {"submit", &T::submit},
        {"loading", &T::loading},
        {"videoNotAvailable", &T::videoNotAvailable},
        {"ok", &T::ok},
    };
    return k;
}

namespace {

te::DataResult<UiSceneData> read(te::DataDocument doc) {
    UiSceneData d;
    te::DataSection top = doc.root();
    readColours(top.section("colors"), d.colors);
    readTexts(top.section("texts"), d.texts);

    te::DataSection l = top.section("layout");
    // The four Y values take 0 to 1 and the other layout numbers wider ranges, so a bannerY of 120
    // is out of range.
    l.number("hudTop", d.layout.hudTop, {30, 400});
    l.number("progressWidth", d.layout.progressWidth, {100, 420});
    l.number("titleY", d.layout.titleY, {0, 1});
    l.number("hudSide", d.layout.hudSide, {0, 200});
    l.number("hintBottom", d.layout.hintBottom, {0, 400});
    l.number("instructionY", d.layout.instructionY, {0, 1});
    l.number("gestureY", d.layout.gestureY, {0, 1});
    l.number("bannerY", d.layout.bannerY, {0, 1});
    l.onlyKnownKeys();

    te::DataSection tm = top.section("timings");
    tm.number("windowClose", d.timings.windowClose, {0, 5});
    tm.number("windowOpen", d.timings.windowOpen, {0, 5});
    tm.number("viewFade", d.timings.viewFade, {0, 5});
    tm.number("nextLock", d.timings.nextLock, {0, 10});
    tm.number("crossPromoDelay", d.timings.crossPromoDelay, {0, 10});
    tm.onlyKnownKeys();

    te::DataSection sounds = top.section("sounds");
    for (auto [key, sound] : soundsOf(d)) readSound(sounds.section(key), *sound);
    sounds.onlyKnownKeys();
    top.onlyKnownKeys();
    return doc.finish(std::move(d));
}

}  // namespace

te::DataResult<UiSceneData> UiSceneData::parse(std::string_view text, std::string_view fileName) {
    return read(te::DataDocument::parse(text, std::string(fileName)));
}

te::DataResult<UiSceneData> UiSceneData::load(const std::string& assetsDir, const te::LateFiles& late) {
    const std::filesystem::path file = std::filesystem::path(assetsDir) / "data" / "ui.json";
    auto loaded = read(te::DataDocument::load(file));
    // A failed read has no data to take sounds from, so it is returned before loaded.value is
    // used.
    if (!loaded) return loaded;
    for (auto [key, s] : soundsOf(*loaded.value)) {
        if (s->file.empty()) continue;
        const std::string path = (std::filesystem::path(assetsDir) / s->file).string();
        std::error_code ec;
        // A file listed as late and not yet on disk gets a clip made from its path alone; one
        // already there is loaded now like the rest. The error_code form of exists does not throw,
        // and a failed check counts as missing.
        if (late.isLate(s->file) && !std::filesystem::exists(path, ec)) {
            s->clip = te::AudioClip::later(path);
            continue;
        }
        auto clip = te::AudioClip::loadWav(path);
        // The error names ui.json and the key, such as "sounds.click.file", so the entry to
        // correct can be found, not just the audio file.
        if (!clip.clip)
            return te::DataResult<UiSceneData>::failure(
                {file.string(), std::string("sounds.") + key + ".file", "\"" + s->file + "\"",
                 "cannot be loaded: " + clip.error});
        s->clip = std::move(clip.clip);
    }
    return loaded;
}

}  // namespace tessera
