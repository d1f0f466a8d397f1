/*
 * Runs a window's show and hide from its activation. OnEnable switches the linked objects and
 * raises the show callbacks; CustomDisable raises the closing callbacks and leaves the
 * deactivation to the Hide coroutine, whose id in m_hide also tells isClosing the state. Awake
 * must stamp LEVEL_LOAD_TIME before OnEnable measures the quiet period against it.
 */
#include "ui/Velo_Events.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace tessera {

void Velo_Events::Awake() {
    LEVEL_LOAD_TIME = te::Time::time();
}

void Velo_Events::Start() {
    if (BYPASSTIME != 0) invoke("Invoke_ByPassComplete", BYPASSTIME, [this] { Invoke_ByPassComplete(); });
}

void Velo_Events::Invoke_ByPassComplete() {
    c_OnByPassComplete.invoke();
}

void Velo_Events::applyArrays(const std::vector<te::Ref<te::GameObject>>& on,
                              const std::vector<te::Ref<te::GameObject>>& off) {
    for (auto& r : on)
        if (auto* go = r.get()) go->setActive(true);
    for (auto& r : off)
        if (auto* go = r.get()) go->setActive(false);
}

void Velo_Events::OnEnable() {
    // A show inside the quiet period after creation is ignored entirely.
    if (te::Time::time() - LEVEL_LOAD_TIME < BYPASSTIME) return;
    applyArrays(Enable_Activated_Obj, Enable_De_Activated_Obj);
    if (isAutoDisable) invoke("CustomDisable", autoDisableTime, [this] { CustomDisable(); });
    if (isInit) {
        c_OnEnable.invoke();
    } else {
        // The first show waits for the end of the frame, so every window shown with it exists.
        startRoutine(FirstShow());
        isInit = true;
    }
}

te::Routine Velo_Events::FirstShow() {
    co_await te::endOfFrame();
    c_OnEnable.invoke();
}

void Velo_Events::CustomDisable() {
    // Under an inactive parent there is nothing to animate, so only the object's own flag is
    // cleared, without c_OnDisable or the wait.
    if (!gameObject().activeInHierarchy()) {
        gameObject().setActive(false);
        return;
    }
    c_OnDisable.invoke();
    // A repeated call restarts the closing wait, so one Hide at most is tracked.
    if (m_hide) stopRoutine(m_hide);
    m_hide = startRoutine(Hide());
}

te::Routine Velo_Events::Hide() {
    co_await te::wait(disableTime);
    applyArrays(Disable_Activated_Obj, Disable_De_Activated_Obj);
    // Cleared before setActive, because OnDisable may stop the routine held in m_hide, and that
    // would be this one.
    m_hide = {};
    gameObject().setActive(false);
}

bool Velo_Events::isClosing() const {
    return m_hide && isRoutineRunning(m_hide);
}

void Velo_Events::OnDisable() {
    if (isAutoDisable) {
        cancelInvoke("CustomDisable");
        if (m_hide) stopRoutine(m_hide);
    }
    m_hide = {};
    c_OnDirectDisable.invoke();
    if (isNormalDisable) applyArrays(Disable_Activated_Obj, Disable_De_Activated_Obj);
}

}  // namespace tessera
