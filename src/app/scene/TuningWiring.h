#pragma once
// Connects the settings floor's tuning components to the objects they tune: the A/B test's scooper
// record reaches the scooper, and a quality profile tells the joystick and the scooper what changed.

namespace tessera {

class Custom_AB_Test;
class Quality_Manager;
class WiperController;
struct ScooperTuning;

class TuningWiring {
public:
    /// The scooper takes the record's values.
    static void apply(const ScooperTuning& tuning, WiperController& scooper);
    /// The A/B test reads the ad network's variables into a live copy of `tuning`; the scooper there
    /// is then at that copy's values.
    static void connect(Custom_AB_Test& ab, const ScooperTuning& tuning);
    /// After a profile set the resolution the joystick measures its pointer space again; after the
    /// whole profile the scooper rescales its push to the new physics step.
    static void connect(Quality_Manager& quality);
};

}  // namespace tessera
