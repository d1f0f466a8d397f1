#pragma once
// Reads the A/B-test variables the ad network delivers once it has initialised and writes two tuning
// fields and the eight values of the scooper's record. Each value received is cached in the tamper-checked
// store under the variable's name, so a launch on which the network delivers nothing keeps the last values.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "settings/AB_VariableSource.h"
#include "settings/ScooperTuning.h"
#include "settings/XML_CONSTANTS.h"

namespace tessera {

class Custom_AB_Test : public te::Component {
public:
    using DISABLE_MODE = XML_CONSTANTS::DISABLE_MODE;

    static Custom_AB_Test* instance;

    /// GLOBAL: variables are loaded but never written.
    DISABLE_MODE _DISABLE_MODE = DISABLE_MODE::NONE;
    /// Where each value came from, one line per variable (a developer panel shows it).
    std::string log;
    /// Where the variables come from; without one nothing arrives and nothing is applied.
    std::shared_ptr<AB_VariableSource> variables;
    /// The live scooper record the scooper variables change; without one they are read and dropped.
    std::shared_ptr<ScooperTuning> scooper;
    /// Raised once the variables have changed `scooper`, before the record's update is announced.
    te::Event<const ScooperTuning&> onScooperTuned;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Maps every variable onto its target, then OnRemoteConfigUpdate().
    void ApplyData();
    /// One variable into one float target: the network's text, else the cached value, else unchanged.
    void Mapvalue(std::string_view sourceString, float& targetVariable);
    /// The same for an int target.
    void Mapvalue(std::string_view sourceString, int& targetVariable);

private:
    std::string received(std::string_view name) const;

    bool m_applied = false;
};

}  // namespace tessera
