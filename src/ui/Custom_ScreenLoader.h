#pragma once
// The loading screen shown at launch: a bar and a percentage that run up to 100 % over 1.1 s,
// then the window goes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "settings/XML_CONSTANTS.h"

namespace te {
class GameObject;
class Image;
class Text;
}  // namespace te

namespace tessera {

class Custom_ScreenLoader : public te::Component {
public:
    using DISABLE_MODE = XML_CONSTANTS::DISABLE_MODE;
    static Custom_ScreenLoader* instance;

    te::Ref<te::GameObject> loadingWindow;
    te::Ref<te::Image> img_Loading;  ///< its fill shows the progress
    te::Ref<te::Text> lbl_Percentage;
    /// MOBILE and GLOBAL keep the window hidden.
    DISABLE_MODE _DISABLE_MODE = DISABLE_MODE::NONE;
    /// Where the progress starts: a random value in this range (no shared generator: the board's
    /// sequence of random numbers must not depend on the loading screen).
    float minStart = 0.02f, maxStart = 0.1f;
    uint32_t seed = 1;

    void Awake() override;
    void OnDestroy() override;

    /// The label for a progress value: value x 100, rounded, with no decimal point, then "%"
    /// (the "##" format: a value that rounds to 0 shows no digit).
    static std::string PercentText(float value);

private:
    void show(float value);
    te::Tween m_progress;
};

}  // namespace tessera
