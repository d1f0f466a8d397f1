#pragma once
// The scene's quality profiles, from assets/data/quality.json: the disable mode and the list of
// profiles, each with its shadows, anti-aliasing, filtering, physics step, frame rate, resolution
// factor and the names of the scene objects it alone shows.
#include <string>
#include <vector>

#include "engine/data/DataResult.h"
#include "settings/Quality_Manager.h"

namespace te {
class Scene;
}

namespace tessera {

struct QualityData {
    struct Profile {
        Quality_Manager::Quality values;
        std::vector<std::string> objects;  ///< names of the objects of _ActivateObject
    };
    Quality_Manager::DISABLE_MODE _DISABLE_MODE = Quality_Manager::DISABLE_MODE::NONE;
    std::vector<Profile> quality;

    static te::DataResult<QualityData> load(const std::string& path);
    static te::DataResult<QualityData> parse(std::string_view text, std::string source);

    /// Gives the component its profiles; object names are looked up in `scene` (a missing one is
    /// logged and left out).
    void applyTo(Quality_Manager& q, te::Scene& scene) const;
};

}  // namespace tessera
