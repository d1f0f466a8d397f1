#pragma once
// The day/night flag, set by choosing the first (day) or second (night) theme. The scene shows it:
// at night the background, the board's cells, the loose cubes, the screen's panels and the light
// take the night colour set. The themes after those two carry a look of their own, shown the same
// way while one of them is in use; the flag keeps what the last day or night choice made it.
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"

namespace te {
class Toggle;
class Material;
class MeshRenderer;
class Image;
class Camera;
class GameObject;
class Light;
}  // namespace te

namespace tessera {

class DayNight_Manager : public te::Component {
public:
    /// One colour set of the scene.
    struct COLORSET {
        te::Color backgroundTop = te::Color::white();
        te::Color backgroundMiddle = te::Color::white();
        te::Color cellColor = te::Color::white();  ///< the board's solid cells and holes are multiplied by it
        float cubeBrightness = 0;                  ///< added to the loose cubes' colour
        te::Color panelColor = te::Color::white();  ///< the screen's cards and round buttons
        te::Vector3 lightDirection{0, 0, 0};        ///< towards the light; zero keeps the scene's own
    };

    static DayNight_Manager* instance;

    bool isDay = true;
    te::Ref<te::Toggle> dayToggle;
    COLORSET day, night;
    /// The look of each theme by its position; day and night have none here (they follow isDay).
    std::vector<std::optional<COLORSET>> themeLooks;
    /// The theme in use, set by the theme collection.
    int themeInUse = 0;

    /// What the colour sets are applied to (the scene binds them): every material drawn under
    /// levelRoot (the board, its walls and cells) except the loose cubes' ones, which get
    /// cubeBrightness instead.
    te::Ref<te::GameObject> levelRoot;
    std::vector<std::shared_ptr<te::Material>> cubeMaterials;
    /// Materials no look changes: the finished picture keeps its pixels' own colours, and the
    /// highlight its own flash, in every theme.
    std::vector<std::shared_ptr<te::Material>> keptMaterials;
    std::vector<te::Ref<te::Image>> panels;
    te::Ref<te::Camera> camera;
    te::Ref<te::Light> light;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    void UpdateMode() {}
    void ModeChange() {}
    /// Stores "isDay" (0 for day).
    void Write_Data();

    /// Puts the colours of the theme in use (or of the current flag) on the scene; at day the
    /// level theme's own background stays. Called after every level build and when either changes.
    void ApplyColors();
    /// ApplyColors now and once more 0.1 s later, when a new board's cells exist.
    void ApplyColorsSoon();
    /// True when the night colours are on the scene.
    bool nightShown() const { return m_shown == &night; }

private:
    /// The set the theme in use and the flag call for; null at day.
    const COLORSET* wantedLook() const;

    const COLORSET* m_shown = nullptr;
    bool m_applied = false;
    std::vector<te::Color> m_panelDay;
    std::optional<te::Vector3> m_lightDay;
    /// The day colour of every board material seen so far.
    std::vector<std::pair<std::shared_ptr<te::Material>, te::Color>> m_cellDay;
    std::vector<te::MeshRenderer*> m_renderers;  // scratch of ApplyColors, keeping its storage
};

}  // namespace tessera
