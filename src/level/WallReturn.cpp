#include "level/WallReturn.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "level/Level_Creator.h"
#include "level/WiperController.h"
#include "level/movingCube.h"

namespace {
// How far the scooper must be from the board's centre for a returned cube to go there.
constexpr float kCentreClearance = 3.0f;
}  // namespace

te::Vector3 WallReturn::dropPoint(te::Vector3 centre, te::Vector2 halfSize, te::Vector3 scooper,
                                  const std::vector<te::Vector3>& occupied, float clearance) {
    const te::Vector2 h = halfSize * 0.5f;
    const te::Vector2 offsets[] = {{0, 0}, {-h.x, -h.y}, {h.x, -h.y}, {-h.x, h.y}, {h.x, h.y}};
    te::Vector3 best = centre;
    float bestScore = -1e30f;
    for (const te::Vector2& o : offsets) {
        const te::Vector3 p(centre.x + o.x, centre.y, centre.z + o.y);
        // The centre, with room all round to get behind the cube, unless the scooper is there.
        const float away = std::hypot(p.x - scooper.x, p.z - scooper.z);
        float score = o.x == 0 && o.y == 0 && away >= kCentreClearance ? 100.0f : away;
        for (const te::Vector3& q : occupied)
            if (std::hypot(p.x - q.x, p.z - q.z) < clearance) {
                score -= 1000;  // taken: only if every spot is
                break;
            }
        if (score > bestScore + 1e-4f) {
            bestScore = score;
            best = p;
        }
    }
    return best;
}

void WallReturn::OnTriggerEnter(te::Collider& other) {
    te::GameObject& go = other.gameObject();
    movingCube* cube = go.getComponent<movingCube>();
    if (!cube || !other.enabled()) return;  // not a loose cube, or one already gliding into a hole
    // The walls' holder stands on the board's centre; the board is the current level's.
    te::Transform* walls = transform().parent();
    Level_Creator* lc = Level_Creator::instance;
    if (!walls || !lc) return;
    const te::Vector3 centre = walls->position();
    const te::Vector2 half(static_cast<float>(lc->levelWidth) * lc->cubeScale * 0.5f,
                           static_cast<float>(lc->levelHeight) * lc->cubeScale * 0.5f);
    const te::Vector3 scooper =
        WiperController::instance ? WiperController::instance->transform().position() : centre;
    std::vector<te::Vector3> occupied;
    if (te::GameObject* holder = lc->GeneratedCubeParent.get())
        for (te::Transform* t : holder->transform().children())
            if (&t->gameObject() != &go && t->gameObject().activeSelf()) occupied.push_back(t->position());
    te::Vector3 p = dropPoint(centre, half, scooper, occupied, 1.0f);
    p.y = surfaceY + dropHeight;
    if (te::Rigidbody* body = cube->rb.get()) {
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
    }
    go.transform().setPosition(p);
}
