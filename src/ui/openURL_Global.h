#pragma once
// A button that opens an app link and, when no app took over within 0.1 s, the web link instead.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace te {
class Button;
}

namespace tessera {

class openURL_Global : public te::Component {
public:
    std::string Android_URL;  ///< the app link
    std::string Web_URL;      ///< the web fallback
    std::string iOS_URL;      ///< not used on this platform
    te::Ref<te::Button> button;
    /// Set at every pause and resume: another app took over.
    bool leftApp = false;

    void Start() override;
    void OnApplicationPause(bool paused) override;
    /// What a click does.
    void Open();

private:
    te::Routine OpenSequence(std::string appLink, std::string webLink);
    te::RoutineId m_open;
};

}  // namespace tessera
