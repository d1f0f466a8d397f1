// The end-of-level effects of Level_Creator: the finished picture lifts and waves, and the player's
// taps break it apart in slices.
#include <algorithm>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/InputState.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TransformTween.h"
#include "level/Level_Creator.h"
#include "level/PlayerController.h"
#include "ui/AudioManager.h"
#include "ui/CustomHaptic.h"
#include "ui/VeloGlobal.h"
#include "ui/Velo_Events.h"

namespace tessera {

namespace {

// The lifted picture relative to its frame: the lift, the enlargement and the tilt.
const te::Vector3 kLift{0, 25, -20};
constexpr float kLiftScale = 1.25f;
constexpr float kLiftTilt = -25;
// Where the picture is framed, as fractions of the screen: its centre's height from the top, and
// the most of the width and height it may take (the HUD above it, the break hint below).
constexpr float kFrameCentreFromTop = 0.43f;
constexpr float kFrameWidth = 0.88f, kFrameHeight = 0.44f;

te::Matrix4 liftedPicture() {
    return glm::translate(te::Matrix4(1), kLift) * glm::mat4_cast(te::Rotation::Euler(kLiftTilt, 0, 0)) *
           glm::scale(te::Matrix4(1), te::Vector3(kLiftScale));
}

}  // namespace

te::Vector3 Level_Creator::FramedPicturePosition() const {
    te::GameObject* frame = pictureFrame.get();
    te::GameObject* holes = emptyCubeParent.get();
    te::Camera* cam = scene().system<te::RenderSystem>().mainCamera();
    const int sw = te::Screen::width(), sh = te::Screen::height();
    if (!frame || !holes || !cam || sw <= 0 || sh <= 0 || levelWidth <= 0 || levelHeight <= 0) return m_frameHome;
    // The whole canvas, not just its holes: a sparse picture keeps its place and size within it.
    const float halfW = 0.5f * static_cast<float>(levelWidth), halfH = 0.5f * static_cast<float>(levelHeight);
    const float half = 0.5f * emptyCubeScale;
    const te::Vector3 lo(-halfW, 0.5f - half, -halfH), hi(halfW, 0.5f + half, halfH);
    const te::Transform* parent = frame->transform().parent();
    const te::Matrix4 parentM = parent ? parent->localToWorldMatrix() : te::Matrix4(1);
    const te::Matrix4 lifted = liftedPicture() * glm::translate(te::Matrix4(1), holes->transform().localPosition());
    const te::Matrix4 inverseView = glm::inverse(cam->projectionMatrix(float(sw) / float(sh)) * cam->viewMatrix());
    const te::Vector3 eye = cam->transform().position();
    // The point of the screen the picture's centre goes to, as a direction from the camera.
    const te::Vector2 target(0.5f * sw, (1 - kFrameCentreFromTop) * sh);
    const te::Vector4 far = inverseView * te::Vector4(2 * target.x / sw - 1, 2 * target.y / sh - 1, 1, 1);
    const te::Vector3 towards = glm::normalize(te::Vector3(far) / far.w - eye);
    te::Vector3 at = m_frameHome;
    // Perspective and tilt make size and place depend on each other: a few rounds settle both.
    for (int round = 0; round < 6; ++round) {
        const te::Matrix4 m = parentM * glm::translate(te::Matrix4(1), at) * lifted;
        te::Vector2 smin(std::numeric_limits<float>::max()), smax(-std::numeric_limits<float>::max());
        for (int k = 0; k < 8; ++k) {
            const te::Vector3 corner((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
            const te::Vector3 s = cam->worldToScreenPoint(te::Vector3(m * te::Vector4(corner, 1)), sw, sh);
            smin = glm::min(smin, te::Vector2(s));
            smax = glm::max(smax, te::Vector2(s));
        }
        const te::Vector2 size = glm::max(smax - smin, te::Vector2(1));
        const float fit = std::min(kFrameWidth * sw / size.x, kFrameHeight * sh / size.y);
        const te::Vector3 centre(m * te::Vector4((lo + hi) * 0.5f, 1));
        // Nearer or farther by the fit, on the ray through the target point.
        const te::Vector3 wanted = eye + towards * (glm::length(centre - eye) / fit);
        const te::Vector3 move = glm::inverse(glm::mat3(parentM)) * (wanted - centre);
        at += move;
    }
    return at;
}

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
    // The pits the picture leaves are plain floor: its marks would stay behind as a smudge.
    DrawHoleMarks(false);
    te::Transform& t = holes->transform();
    // Lift, enlarge and tilt the picture; its frame carries it to where the camera shows it whole.
    te::TransformTween::localMove(t, kLift, 0.4f).setEase(te::Ease::InOutSine);
    te::TransformTween::scale(t, te::Vector3(kLiftScale), 0.5f).setDelay(0.15f).setEase(te::Ease::InOutSine);
    if (te::GameObject* frame = pictureFrame.get())
        te::TransformTween::localMove(frame->transform(), FramedPicturePosition(), 0.65f)
            .setEase(te::Ease::InOutSine);
    te::TransformTween::localRotate(t, {kLiftTilt, 0, 0}, 0.5f, te::RotateMode::Fast)
        .setDelay(0.15f)
        .setEase(te::Ease::InOutSine)
        .onComplete([this] {
            Celebrate();
            // The wave clock, a tween whose only purpose is its 2.3 s repetitions.
            VeloGlobal::Velo_KillTween(dt);
            dt = te::TransformTween::localMoveX(transform(), 0.2f, 2.3f)
                     .setLoops(-1, te::LoopType::Restart)
                     .onStepComplete([this] { DoWaveEffect(); });
            DoWaveEffect();
        });
}

void Level_Creator::Celebrate() {
    // Sparks in the picture's own colours, a sparkle and a tap, before the player breaks it.
    if (te::ParticleSystem* fx = pictureSparkles.get()) {
        te::Vector3 centre(0);
        int n = 0;
        for (const auto& ref : emptyCubeList)
            if (const Cell* c = ref.get()) {
                centre += c->transform().position();
                ++n;
            }
        if (n > 0) {
            fx->transform().setPosition(centre / static_cast<float>(n));
            // Between the picture's middle pixel and white.
            const Cell* middle = emptyCubeList[emptyCubeList.size() / 2].get();
            if (middle && middle->mr && middle->mr->sharedMesh())
                fx->settings.colorA = middle->mr->sharedMesh()->uniformColor().value_or(fx->settings.colorA);
            fx->settings.colorB = te::Color::white();
            fx->gameObject().setActive(true);
            fx->play();
        }
    }
    if (AudioManager* audio = AudioManager::instance) audio->PlayOneShot(audio->clip_PictureDone);
    if (CustomHaptic* haptic = CustomHaptic::instance) haptic->Trigger_Success();
}

// Sends one wave across the board, a hop or a spin in turn. The delay grows with row plus column,
// so the wave runs diagonally: the cells at (1, 4) and (2, 3) both wait five times
// WaveEffectMultiplier.
void Level_Creator::DoWaveEffect() {
    for (auto& ref : emptyCubeList) {
        Cell* cell = ref.get();
        // DoBreakEffect turns kinematic off for the pieces it throws, so this test leaves them out
        // of later waves.
        if (!cell || !cell->rb || !cell->rb->isKinematic()) continue;
        const float delay = WaveEffectMultiplier * static_cast<float>(cell->rowIndex + cell->columnIndex);
        te::Transform& t = cell->transform();
        if (waveCounter == 0) {
            // Two yoyo loops make one rise of 0.65 and one return, 0.4 s in all. The handle is
            // kept so that DoBreakEffect can stop the tween, even during its delay.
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

// Handles one break tap by throwing the next slice of emptyCubeList. With 23 cells and 5 breaks a
// slice is 4 cells: the taps take 0-3, 4-7, 8-11 and 12-15, and the last one takes 16-22.
void Level_Creator::DoBreakEffect() {
    const int n = static_cast<int>(emptyCubeList.size());
    const int N = NUMBER_OF_BREAKS;
    if (N <= 0) return;
    const int s = n / N;
    // A tap in the half second between the last break and the end of break mode finds this equal
    // to N and changes nothing.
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
        // The wave tween has to stop first, or it would go on writing the position or rotation of
        // a piece that physics now moves.
        VeloGlobal::Velo_KillTween(cell->attachedTween);
        te::TransformTween::scale(cell->transform(), {0, 0, 0}, static_cast<float>(te::Random::Range(3, 4)));
        if (cell->bc) {
            cell->bc->setSize({1, 1, 1});
            cell->bc->setCenter({0, 0, 0});
            cell->bc->setIsTrigger(false);
            cell->bc->setEnabled(true);
        }
        if (cell->rb) cell->rb->setIsKinematic(false);
        // The bound is BreakVelocity cut to a whole number, so 7.9 draws between -7 and 7. Each
        // axis has its own draw, which sends the pieces apart.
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
    // LevelFinishedSequence waits for isBreakMode to fall, so this half second lets the last
    // pieces fly before the banner appears.
    if (breakCounter == N)
        invoke("EndBreakMode", 0.5f, [] {
            if (PlayerController::instance) PlayerController::instance->isBreakMode = false;
        });
}

}  // namespace tessera
