#pragma once
// Icon pictures of the vehicle models: shows each model in turn before a dedicated camera and
// writes one PNG per model into the data folder. An authoring aid started on request
// (`tessera collection capture`); nothing in the game's own flow starts it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/Texture.h"

namespace te {
class GameObject;
class Camera;
}  // namespace te

namespace tessera {

class Render_Character : public te::Component {
public:
    std::vector<te::Ref<te::GameObject>> characters;  ///< in capture order
    te::Ref<te::Camera> cam;
    /// true: off-screen with transparency; false: the rendered screen without alpha.
    bool isTrans = true;
    /// The folder the pictures go to (the persistent data folder).
    std::string dataPath;
    /// Size of the off-screen picture (the camera's size in pixels).
    int captureWidth = 256, captureHeight = 256;

    void Update() override;

    void TakeIcon_Render();
    void DisableAllCharacters();
    /// Renders cam off-screen into a new picture (empty without GL).
    te::Picture Screenshot();
    /// Screenshot(), encoded as PNG and written to the file.
    te::Picture SaveScreenshotToFile(const std::string& fileName);
    /// "<screen height>Char<count>.png" in dataPath.
    std::string NextFileName() const;

    int count() const { return m_count; }
    bool isCapturing() const { return isRoutineRunning(m_run) || isRead; }

private:
    te::Routine CaptureAll();
    void ScreenCapture();

    bool isRead = false;
    int m_count = 0;
    std::vector<uint8_t> imageBytes;
    te::RoutineId m_run;
};

}  // namespace tessera
