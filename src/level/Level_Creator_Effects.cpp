// The end-of-level effects of Level_Creator: the finished picture lifts and waves, and the player's
// taps break it apart in slices.
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTween.h"
#include "level/Level_Creator.h"
#include "level/PlayerController.h"
#include "ui/CustomHaptic.h"
#include "ui/VeloGlobal.h"
#include "ui/Velo_Events.h"

namespace tessera {

void Level_Creator::DoPatternEffect() {
    // Every picture's show starts with a hop, whatever the previous level's waves left behind.
    waveCounter = 0;
    // The overlay darkens the field behind the picture.
    if (te::GameObject* overlay = baseOverlay.get()) {
        overlay->setActive(true);
        if (auto* mr = overlay->getComponent<te::MeshRenderer>()) {
            std::shared_ptr<te::Material> mat = mr->material();
            if (mat)
                te::Tween::to(
                    mr, [mat] { return mat->color().a; },
                    [mat](float a) {
                        te::Color c = mat->color();
                        c.a = a;
                        mat->setColor(c);
                    },
                    0.4f, 0.25f);
        }
    }
    te::GameObject* holes = emptyCubeParent.get();
    if (!holes) return;
    te::Transform& t = holes->transform();
    // Lift, enlarge and tilt the picture.
    te::TransformTween::localMove(t, {0, 25, -20}, 0.4f).setEase(te::Ease::InOutSine);
    te::TransformTween::scale(t, {1.25f, 1.25f, 1.25f}, 0.5f).setDelay(0.15f).setEase(te::Ease::InOutSine);
    te::TransformTween::localRotate(t, {-25, 0, 0}, 0.5f, te::RotateMode::Fast)
        .setDelay(0.15f)
        .setEase(te::Ease::InOutSine)
        .onComplete([this] {
            // The wave clock, a tween whose only purpose is its 2.3 s repetitions.
            VeloGlobal::Velo_KillTween(dt);
            dt = te::TransformTween::localMoveX(transform(), 0.2f, 2.3f)
                     .setLoops(-1, te::LoopType::Restart)
                     .onStepComplete([this] { DoWaveEffect(); });
            DoWaveEffect();
        });
}

void Level_Creator::DoWaveEffect() {
    for (auto& ref : emptyCubeList) {
        Cell* cell = ref.get();
        if (!cell || !cell->rb || !cell->rb->isKinematic()) continue;
        const float delay = WaveEffectMultiplier * static_cast<float>(cell->rowIndex + cell->columnIndex);
        te::Transform& t = cell->transform();
        if (waveCounter == 0) {
            cell->attachedTween = te::TransformTween::moveY(t, t.position().y + 0.65f, 0.2f)
                                      .setLoops(2, te::LoopType::Yoyo)
                                      .setEase(te::Ease::InSine)
                                      .setDelay(delay);
        } else if (waveCounter == 1) {
            cell->attachedTween =
                te::TransformTween::localRotate(t, WaveEffectAngle, 1.0f, te::RotateMode::FastBeyond360)
                    .setRelative()
                    .setEase(te::Ease::InSine)
                    .setDelay(delay);
        }
    }
    waveCounter = waveCounter == 1 ? 0 : waveCounter + 1;
}

void Level_Creator::DoBreakEffect() {
    const int n = static_cast<int>(emptyCubeList.size());
    const int N = NUMBER_OF_BREAKS;
    if (N <= 0) return;
    const int s = n / N;
    const int b = breakCounter;
    // Taps after the last break do nothing.
    if (b >= N) return;
    // The first break takes the tap hint's window away.
    if (b == 0 && PlayerController::instance)
        if (Velo_Events* w = PlayerController::instance->velo_BreakWindow.get()) w->CustomDisable();
    // The last tap takes the cells left over by the division.
    const int r = b == N - 1 ? n % N : 0;
    if (CustomHaptic::instance) CustomHaptic::instance->Trigger_Heavy();
    // Each cell of this share flies loose in a random direction and spin, shrinking away.
    const int bound = static_cast<int>(BreakVelocity);
    for (int i = b * s; i < (b + 1) * s + r && i < n; ++i) {
        Cell* cell = emptyCubeList[static_cast<size_t>(i)].get();
        if (!cell) continue;
        VeloGlobal::Velo_KillTween(cell->attachedTween);
        te::TransformTween::scale(cell->transform(), {0, 0, 0}, static_cast<float>(te::Random::Range(3, 4)));
        if (cell->bc) {
            cell->bc->setSize({1, 1, 1});
            cell->bc->setCenter({0, 0, 0});
            cell->bc->setIsTrigger(false);
            cell->bc->setEnabled(true);
        }
        if (cell->rb) cell->rb->setIsKinematic(false);
        const int vx = te::Random::Range(-bound, bound);
        const int vy = te::Random::Range(-bound, bound);
        const int vz = te::Random::Range(-bound, bound);
        if (cell->rb)
            cell->rb->setVelocity({static_cast<float>(vx), static_cast<float>(vy), static_cast<float>(vz)});
        const int rx = te::Random::Range(0, 360);
        const int ry = te::Random::Range(0, 360);
        const int rz = te::Random::Range(0, 360);
        cell->transform().setLocalRotation(
            te::Rotation::Euler(static_cast<float>(rx), static_cast<float>(ry), static_cast<float>(rz)));
    }
    // The completion goes on shortly after the last break.
    ++breakCounter;
    if (breakCounter == N)
        invoke("EndBreakMode", 0.5f, [] {
            if (PlayerController::instance) PlayerController::instance->isBreakMode = false;
        });
}

}  // namespace tessera
