/*
 * Runs once from Awake: Run poses every listed object twice through place, with a wait for the end
 * of the frame in between.
 */
#include "ui/Velo_Initial.h"

#include "engine/core/GameObject.h"

namespace tessera {

namespace {
void place(const Velo_Initial::INIT_OBJECT& e, bool final, bool active, bool activateFirst) {
    te::GameObject* go = e.targetObj.get();
    if (!go) return;
    auto apply = [&] {
        go->transform().setLocalPosition(final ? e.finalPos : e.startPos);
        go->transform().setLocalScale(final ? e.endScale : e.startScale);
    };
    // The order decides who has the last word: a pose applied after setActive overrides one set by
    // activation hooks, while a pose applied before it is already there when they run.
    if (activateFirst) {
        go->setActive(active);
        apply();
    } else {
        apply();
        go->setActive(active);
    }
}
}  // namespace

void Velo_Initial::Awake() {
    startRoutine(Run());
}

te::Routine Velo_Initial::Run() {
    // 1-2: the opposite state for one frame, at the start pose.
    for (auto& e : DISABLED) place(e, false, true, false);
    for (auto& e : ENABLED) place(e, false, false, false);
    co_await te::endOfFrame();
    // 4-5: the final state and pose.
    for (auto& e : DISABLED) place(e, true, false, true);
    for (auto& e : ENABLED) place(e, true, true, true);
    // Set before the callbacks, so a listener that asks isComplete gets true.
    m_complete = true;
    c_OnComplete.invoke();
    co_await te::nextFrame();
}

}  // namespace tessera
