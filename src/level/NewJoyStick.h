#pragma once
// Turns the finger's movement since touch-down into a displacement in reference pixels (a screen
// 910 pixels high). Draws nothing itself.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace tessera {

class NewJoyStick : public te::Component {
public:
    static NewJoyStick* instance;
    static bool isJoyStickEnabled;
    /// Every press (true) and release (false), raised before the joystick updates itself.
    static te::Event<bool> onTouchStarted;

    te::Vector2 m_StartPos{0, 0};
    te::Vector2 rawAxis{0, 0};  ///< displacement since touch-down in reference pixels, not clamped
    te::Vector2 Axis{0, 0};     ///< clamped to global_radius and divided by it: length 0 … 1
    bool isDetect = false;
    float global_radius = 100;
    float dpiMultiplier = 1;
    te::Ref<te::GameObject> JoyStickBtn;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void TouchDetectPressed(bool State);
    /// Measures displacements on a screen 910 reference pixels high.
    void CalculateDPI();
    void Reset();
    void EnableJoyStick();
    void RefreshJoyStick();
};

}  // namespace tessera
