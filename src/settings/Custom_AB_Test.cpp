/*
 * Writes A/B test values into the settings record and the scooper tuning once the variable source
 * has initialised. Start subscribes to the initialisation event and also checks whether it has
 * already passed; both paths lead to ApplyData, where m_applied lets only one run through.
 * Mapvalue takes the received text if there is one, otherwise the value cached under the same
 * name, and passes it through TuningOverride with its range. Listeners are told after the values
 * are in place.
 */
#include "settings/Custom_AB_Test.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/storage/CheckedPrefs.h"
#include "settings/TuningOverride.h"

namespace tessera {

Custom_AB_Test* Custom_AB_Test::instance = nullptr;

namespace {

te::StaticReset s_reset([] { Custom_AB_Test::instance = nullptr; });

constexpr const char* kSource = "A/B variable";

// Two variables have names that differ from their record fields, so they are translated by hand;
// the rest are looked up in the scooper table. An unknown name gets a default range.
te::NumberRange rangeFor(std::string_view variable) {
    if (variable == "interstitial_delay") return TuningOverride::rangeOf("FREQUENCY_DURATION");
    if (variable == "min_level_to_show_ad") return TuningOverride::rangeOf("MIN_LEVEL_FOR_AD");
    if (const ScooperTuning::Field* f = ScooperTuning::find(variable)) return f->range;
    return {};
}

// A text in the device's number format ('.' decimals); a text that does not read gives 0.
double parseFloat(const std::string& s) {
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // Refuses leftover characters, range errors and the "inf" and "nan" that strtod accepts:
    // "45.5" gives 45.5, but "45s" gives 0.
    if (end == s.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return 0;
    return v;
}

// The 64-bit result keeps a text such as "5000000000" intact instead of cutting it to an int.
// "5.0" gives 0, because parsing stops at the point.
int64_t parseInt(const std::string& s) {
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (end == s.c_str() || *end != '\0' || errno == ERANGE) return 0;
    return v;
}

}  // namespace

void Custom_AB_Test::Awake() {
    instance = this;
}

void Custom_AB_Test::OnDestroy() {
    // If another component has since taken over instance in its Awake, destroying this one must
    // not clear it.
    if (instance == this) instance = nullptr;
}

void Custom_AB_Test::Start() {
    te::Event<>* initialized = variables ? variables->onInitialized() : nullptr;
    if (!initialized) return;
    listen(*initialized, [this] { ApplyData(); });
    // The network may have finished before this component started.
    if (variables->isInitialized()) ApplyData();
}

void Custom_AB_Test::ApplyData() {
    // Returns before m_applied is set, so this exit does not use up the single run.
    if (_DISABLE_MODE == DISABLE_MODE::GLOBAL) return;
    if (m_applied) return;  // once per launch: the network initialises once
    m_applied = true;
    if (variables) variables->loadVariables();
    // In table order; a missing scooper or record still caches what arrived.
    CONSTATNS scratchRecord;
    CONSTATNS& rec = XML_CONSTANTS::instance ? XML_CONSTANTS::instance->VARIABLE : scratchRecord;
    Mapvalue("interstitial_delay", rec.FREQUENCY_DURATION);
    Mapvalue("min_level_to_show_ad", rec.MIN_LEVEL_FOR_AD);
    for (const ScooperTuning::Field& f : ScooperTuning::kFields) {
        float scratch = 0;
        Mapvalue(f.name, scooper ? (*scooper).*f.value : scratch);
    }
    if (scooper) onScooperTuned(*scooper);
    // Re-applies the graphics profile and tells the settings' subscribers.
    if (XML_CONSTANTS::instance) XML_CONSTANTS::instance->OnRemoteConfigUpdate();
    te::Log::debug("{}", log);
    te::Log::debug("duration {}", rec.FREQUENCY_DURATION);
}

std::string Custom_AB_Test::received(std::string_view name) const {
    return variables ? variables->variable(name) : std::string();
}

void Custom_AB_Test::Mapvalue(std::string_view sourceString, float& targetVariable) {
    const std::string text = received(sourceString);
    const te::NumberRange range = rangeFor(sourceString);
    const char* from;
    if (text.empty()) {
        from = "fromCache :  ";
        // The target's current value is the fallback for the cache read, so with nothing cached
        // the variable is offered its own value.
        TuningOverride::writeFloat(targetVariable, te::CheckedPrefs::getFloat(sourceString, targetVariable),
                                   range, "cached A/B variable", sourceString);
    } else {
        from = "fromServer :  ";
        // The cache is updated only when writeFloat returns true, so a refused value leaves the
        // earlier cached one for a later launch.
        if (TuningOverride::writeFloat(targetVariable, parseFloat(text), range, kSource, sourceString))
            te::CheckedPrefs::setFloat(sourceString, targetVariable);
    }
    log += fmt::format("\n{}{} : {}", from, sourceString, targetVariable);
}

void Custom_AB_Test::Mapvalue(std::string_view sourceString, int& targetVariable) {
    const std::string text = received(sourceString);
    const te::NumberRange range = rangeFor(sourceString);
    const char* from;
    if (text.empty()) {
        from = "fromCache :  ";
        TuningOverride::writeInt(targetVariable, te::CheckedPrefs::getInt(sourceString, targetVariable), range,
                                 "cached A/B variable", sourceString);
    } else {
        from = "fromServer :  ";
        if (TuningOverride::writeInt(targetVariable, parseInt(text), range, kSource, sourceString))
            te::CheckedPrefs::setInt(sourceString, targetVariable);
    }
    log += fmt::format("\n{}{} : {}", from, sourceString, targetVariable);
}

}  // namespace tessera
