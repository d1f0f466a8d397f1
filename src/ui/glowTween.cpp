/*
 * Loops a sweep of childGlow: place it at -offset, pause, tween to +offset, wait for the tween to
 * end, repeat while canAnimate holds. Enabling starts the loop; disabling clears the flag and
 * kills the tween.
 */
#include "ui/glowTween.h"

#include "engine/ui/RectTransform.h"
#include "ui/VeloGlobal.h"

namespace tessera {

void glowTween::Awake() {
    m_random = te::Random(seed);
}

void glowTween::OnEnable() {
    canAnimate = true;
    m_sweeps = startRoutine(Sweeps());
}

void glowTween::OnDisable() {
    canAnimate = false;
    VeloGlobal::Velo_KillTween(m_move);
}

void glowTween::OnDestroy() {
    m_move.kill();
}

void glowTween::StartInstant() {
    isInstant = true;
    VeloGlobal::Velo_KillTween(m_move);
    if (m_sweeps) stopRoutine(m_sweeps);
    // On an inactive object isInstant stays set, so the sweep started by the next OnEnable skips
    // its pause.
    if (!gameObject().activeInHierarchy()) return;
    canAnimate = true;
    m_sweeps = startRoutine(Sweeps());
}

void glowTween::setX(float x) {
    if (te::RectTransform* rt = childGlow.get()) rt->setAnchoredPosition({x, rt->anchoredPosition().y});
}

te::Routine glowTween::Sweeps() {
    do {
        setX(-offset);
        if (isInstant) {
            // Used up by one sweep; the next pass waits between minDelay and maxDelay again.
            isInstant = false;
        } else {
            co_await te::wait(m_random.range(minDelay, maxDelay));
        }
        te::RectTransform* rt = childGlow.get();
        if (!rt) co_return;
        m_move = te::Tween::to(
                     rt, [rt] { return rt->anchoredPosition().x; }, [this](float x) { setX(x); }, offset, speed)
                     .setEase(te::Ease::Linear);
        auto done = te::until([this] { return !m_move.isActive(); });
        co_await done;
    } while (canAnimate);
}

}  // namespace tessera
