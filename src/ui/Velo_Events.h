#pragma once
// Show/hide behaviour of every pop-up window and button group. Showing a window is activating its
// object; hiding it is CustomDisable, which raises the closing callbacks, waits for the closing
// animation and then deactivates the object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace tessera {

class Velo_Events : public te::Component {
public:
    std::vector<te::Ref<te::GameObject>> Enable_Activated_Obj;
    std::vector<te::Ref<te::GameObject>> Enable_De_Activated_Obj;
    std::vector<te::Ref<te::GameObject>> Disable_Activated_Obj;
    std::vector<te::Ref<te::GameObject>> Disable_De_Activated_Obj;
    te::ActionList c_OnEnable;          ///< every show; deferred to the end of the frame on the first
    te::ActionList c_OnDisable;         ///< start of CustomDisable; the closing animation binds here
    te::ActionList c_OnDirectDisable;   ///< every deactivation, however it happens
    te::ActionList c_OnByPassComplete;  ///< once, BYPASSTIME after start-up
    float disableTime = 0.7f;           ///< seconds between c_OnDisable and the deactivation
    float BYPASSTIME = 0;               ///< quiet period after creation during which a show does nothing
    float autoDisableTime = 1.2f;
    bool isAutoDisable = false;
    bool isNormalDisable = false;
    bool isInit = false;
    float LEVEL_LOAD_TIME = 0;

    /// Hides the window: closing callbacks, the closing wait, then deactivation.
    void CustomDisable();
    /// Raises c_OnByPassComplete.
    void Invoke_ByPassComplete();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    /// True between CustomDisable and the end of its closing wait.
    bool isClosing() const;

private:
    te::Routine FirstShow();
    te::Routine Hide();
    static void applyArrays(const std::vector<te::Ref<te::GameObject>>& on,
                            const std::vector<te::Ref<te::GameObject>>& off);
    te::RoutineId m_hide;
};

}  // namespace tessera
