/*
 * Turns a quality document into a QualityData and later hands it to a Quality_Manager. Both load
 * and parse go through read and differ only in where the text comes from. Scene objects remain
 * plain names until applyTo looks them up, so reading needs no scene.
 */
#include "settings/QualityData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/DataDocument.h"
#include "engine/data/DataList.h"
#include "engine/data/DataSection.h"

namespace tessera {

namespace {

using Q = Quality_Manager;

te::DataResult<QualityData> read(te::DataDocument doc) {
    QualityData d;
    te::DataSection root = doc.root();
    te::DataSection s = root.section("Quality_Manager");
    s.member<Q::DISABLE_MODE>("_DISABLE_MODE", d._DISABLE_MODE,
                              {{"NONE", Q::DISABLE_MODE::NONE},
                               {"EDITOR", Q::DISABLE_MODE::EDITOR},
                               {"MOBILE", Q::DISABLE_MODE::MOBILE},
                               {"GLOBAL", Q::DISABLE_MODE::GLOBAL}});
    // At least one profile is asked for, because Quality_Manager::UpdateProfile returns without
    // applying anything when its list is empty.
    te::DataList list = s.list("quality", {1, 64});
    for (size_t i = 0; i < list.size(); ++i) {
        te::DataSection p = list.section(i);
        QualityData::Profile profile;
        Q::Quality& q = profile.values;
        p.member<Q::ShadowType>("shadowtype", q.shadowtype,
                                {{"DISABLED", Q::ShadowType::DISABLED},
                                 {"LOW", Q::ShadowType::LOW},
                                 {"MEDIUM", Q::ShadowType::MEDIUM},
                                 {"HIGH", Q::ShadowType::HIGH},
                                 {"VERYHIGH", Q::ShadowType::VERYHIGH}});
        p.member<Q::ANTIALIASING_TYPE>("antialiasingType", q.antialiasingType,
                                       {{"DISABLED", Q::ANTIALIASING_TYPE::DISABLED},
                                        {"_2X", Q::ANTIALIASING_TYPE::_2X},
                                        {"_4X", Q::ANTIALIASING_TYPE::_4X},
                                        {"_8X", Q::ANTIALIASING_TYPE::_8X}});
        p.member<Q::ANTISTROPIC_TEXTURE>("antistropicTexture", q.antistropicTexture,
                                         {{"DISABLED", Q::ANTISTROPIC_TEXTURE::DISABLED},
                                          {"PER_TEXTURE", Q::ANTISTROPIC_TEXTURE::PER_TEXTURE},
                                          {"FORCED_ON", Q::ANTISTROPIC_TEXTURE::FORCED_ON}});
        // A step the physics stays stable at, and the rates a display can pace to.
        p.number("TimeStep", q.TimeStep, {0.002, 0.05});
        p.integer("FrameRate", q.FrameRate, {-1, 240});
        // This divides the screen size: a width of 1080 renders at 540 with 2 and at 4320 with
        // 0.25. The lower bound keeps the divisor above zero.
        p.number("ResolutionFactor", q.ResolutionFactor, {0.25, 8});
        p.flag("smoothEdges", q.smoothEdges);
        p.number("maxPixelDensity", q.maxPixelDensity, {0, 8});
        te::DataList objects = p.list("_ActivateObject", {0, 256});
        profile.objects.resize(objects.size());
        for (size_t k = 0; k < objects.size(); ++k) objects.text(k, profile.objects[k], te::TextRule::NotEmpty);
        // It is given no list of names, so it comes after every read of this section; the read of
        // a new field belongs above it.
        p.onlyKnownKeys();
        d.quality.push_back(std::move(profile));
    }
    s.onlyKnownKeys();
    root.onlyKnownKeys();
    return doc.finish(std::move(d));
}

}  // namespace

te::DataResult<QualityData> QualityData::load(const std::string& path) {
    return read(te::DataDocument::load(path));
}

te::DataResult<QualityData> QualityData::parse(std::string_view text, std::string source) {
    return read(te::DataDocument::parse(text, std::move(source)));
}

// Replaces the mode and the whole profile list but applies nothing itself: the new settings take
// effect at the next UpdateProfile, which also clamps currentIndex to the new list.
void QualityData::applyTo(Quality_Manager& q, te::Scene& scene) const {
    q._DISABLE_MODE = _DISABLE_MODE;
    q.quality.clear();
    for (const Profile& p : quality) {
        // Works on a copy, so the loaded data keeps only names and can be applied again to another
        // scene.
        Quality_Manager::Quality v = p.values;
        v._ActivateObject.clear();
        for (const std::string& name : p.objects) {
            if (te::GameObject* go = scene.find(name)) v._ActivateObject.emplace_back(go);
            else te::Log::warning("quality.json: no scene object named {} for a profile to show", name);
        }
        // The profile is added even when some of its objects were not found, so the indexes of the
        // later profiles do not shift.
        q.quality.push_back(std::move(v));
    }
}

}  // namespace tessera
