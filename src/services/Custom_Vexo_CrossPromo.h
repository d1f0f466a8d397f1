#pragma once
// Drives the cross-promotion unit: a promotional rectangle over the menu, placed and sized by the
// screen's aspect ratio, and a promotional interstitial at start-up.
#include "engine/core/Component.h"

namespace te {
class CrossPromoUnit;
}

namespace tessera {

class Custom_Vexo_CrossPromo : public te::Component {
public:
    static Custom_Vexo_CrossPromo* instance;

    bool isCrossPromoReady = false;  ///< set when the first level of the session has finished
    int counter = 0;                 ///< calls of ShowCrossPromoDealy so far
    // Scene data: percent of the screen at the tall (2.16) and the short end of the aspect range.
    float sizeUppear = 30, sizeLower = 20;
    float x_upperSize = 30, x_lowerSize = 20;
    float y_upperSize = 25, y_lowerSize = 29;
    float screenWidth = 0, screenHeight = 0;  ///< the longer and the shorter side, pixels
    float final_Width_ad = 35, final_XPos = 5, final_yPos = 25;

    /// The straight line through (2.16, upper) and (2.16 − 0.8366, lower), at aspect A.
    static float Interpolate(float upper, float lower, float aspect);

    void UpdateSize();
    void ShowCrossPromo();
    void ShowCrossPromo_Visual();
    void ShowCrossPromoDealy(float time);
    void HideCrossPromo_Visual();
    void HideCrossPromo();
    void TestCrossPromo_Visual();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    te::CrossPromoUnit& unit() const;
    void showRect();
    static bool enabled();
};

}  // namespace tessera
