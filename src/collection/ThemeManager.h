#pragma once
// The level look: the loose cubes' colour and the background gradient of each level, in a fixed
// shuffled order that is the same on every device, and the shared materials of the loose cubes and
// holes.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace te {
class Material;
}

namespace tessera {

class ThemeManager : public te::Component {
public:
    struct Theme {
        te::Color movingCubeColor = te::Color::white();
        te::Color fogColor = te::Color::white();
    };
    struct BGGradient {
        te::Color TopColor = te::Color::white();
        te::Color MiddleColor = te::Color::white();
        te::Color BottomColor = te::Color::white();
    };

    static ThemeManager* instance;
    /// Last theme position applied.
    static int currentThemeIndex;

    std::vector<Theme> themes;
    std::vector<BGGradient> OuterGradients;
    std::vector<te::Color> OuterColors;
    std::vector<int> indexList;  ///< play order of themes
    std::vector<int> outerList;  ///< play order of OuterGradients (and OuterColors)

    std::shared_ptr<te::Material> movingCube_Mat;           ///< the loose cubes' material asset
    std::shared_ptr<te::Material> movingcube_Mat_Instance;  ///< drawn by every loose cube
    std::shared_ptr<te::Material> backupMovingCube;         ///< kept untouched, to undo effects
    std::shared_ptr<te::Material> movingCubeOutline_Mat;
    std::shared_ptr<te::Material> emptyCube_Mat;
    std::shared_ptr<te::Material> emptyCubeFlash_Mat;
    std::shared_ptr<te::Material> topbase_outer;  ///< the background gradient behind the board

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    /// Applies level theme number desireThemeIndex (a position in the play order).
    void ChangeTheme(bool isInitial, bool autoIncrement, int desireThemeIndex);
    void ChangeBG_Gradient(bool isInitial, bool autoIncrement, int desireThemeIndex);
    void ChangeOuterColor(int desireThemeIndex);
    void ApplyFirstTheme() { ChangeTheme(false, false, 0); }
    void ChangeTheme_Video() { ChangeTheme(false, false, 1); }
    void ChangeTheme_Editor() { ChangeTheme(false, false, 1); }
    void Switch_Last_Theme();
    void ChangeMode() {}
    void SetFog() {}

    /// 0 first, then 1 … count-1 shuffled with the shared generator.
    static std::vector<int> PlayOrder(int count);
};

}  // namespace tessera
