#include "level/WallReturn.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "level/Level_Creator.h"
#include "level/WiperController.h"
#include "level/movingCube.h"

namespace tessera {

namespace {
// How far the scooper must be from the board's centre for a returned cube to go there.
constexpr float kCentreClearance = 2.2f;
// A cube whose centre is this close to a wall's inner face (in cells) touches it, turned or not.
constexpr float kAgainst = 1.0f;

float flatDistance(te::Vector3 a, te::Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}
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
        const float away = flatDistance(p, scooper);
        float score = o.x == 0 && o.y == 0 && away >= kCentreClearance ? 100.0f : away;
        for (const te::Vector3& q : occupied)
            if (flatDistance(p, q) < clearance) {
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

te::Vector3 WallReturn::arc(te::Vector3 from, te::Vector3 to, float top, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Across with an ease in and out, so that it starts as a lift and ends as a drop; up and down on
    // a parabola whose peak is `top`.
    const float across = t * t * (3 - 2 * t);
    const float base = from.y + (to.y - from.y) * t;
    const float rise = std::max(top - std::max(from.y, to.y), 0.0f);
    te::Vector3 p = from + (to - from) * across;
    p.y = base + 4 * rise * t * (1 - t);
    return p;
}

void WallReturn::OnTriggerEnter(te::Collider& other) {
    te::GameObject& go = other.gameObject();
    if (!go.getComponent<movingCube>() || !other.enabled())
        return;  // not a loose cube, or one gliding into a hole
    for (const Watched& w : m_watched)
        if (w.cube.get() == &go) return;
    m_watched.push_back({&go, 0});
}

WallReturn::Place WallReturn::placeOf(const te::GameObject& cube) const {
    te::Transform* walls = transform().parent();
    const Level_Creator* lc = Level_Creator::instance;
    if (!walls || !lc) return Place::Field;
    // This volume lies on its wall's board edge: which wall it is follows from where it lies.
    const te::Vector3 at = transform().localPosition();
    if (at.x == 0 && at.z == 0) return Place::Field;
    const bool across = std::fabs(at.x) >= std::fabs(at.z);
    const te::Vector3 c = walls->position(), p = cube.transform().position();
    const float s = lc->cubeScale;
    const float halfW = static_cast<float>(lc->levelWidth) * s * 0.5f;
    const float halfH = static_cast<float>(lc->levelHeight) * s * 0.5f;
    const float out = across ? (at.x < 0 ? c.x - p.x : p.x - c.x) : (at.z < 0 ? c.z - p.z : p.z - c.z);
    const float along = across ? std::fabs(p.z - c.z) - halfH : std::fabs(p.x - c.x) - halfW;
    // From the cube's centre to this wall's inner face; negative beyond it, over or in the wall.
    const float gap = (across ? halfW : halfH) - out;
    constexpr float kWallReach = 3.0f;  // cells beyond the face still over the wall; farther it fell off
    // A cube squeezed through the board's surface lies under it for ever: lost too.
    if (p.y < surfaceY - 0.25f * s && gap > 0 && along < 0) return Place::OnWall;
    if (gap < -kWallReach * s || along > kWallReach * s || p.y < surfaceY) return Place::Field;
    if (gap < 0) return Place::OnWall;
    return gap < kAgainst * s && along < 0 ? Place::AgainstWall : Place::Field;
}

void WallReturn::Update() {
    const float dt = te::Time::deltaTime(), now = te::Time::time();
    fly(dt);
    if (now >= m_nextScan) {
        m_nextScan = now + scanEvery;
        scan();
    }
    watch(dt);
}

void WallReturn::scan() {
    const Level_Creator* lc = Level_Creator::instance;
    te::GameObject* holder = lc ? lc->GeneratedCubeParent.get() : nullptr;
    if (!holder) return;
    for (te::Transform* t : holder->transform().children()) {
        te::GameObject& go = t->gameObject();
        if (!go.activeSelf() || placeOf(go) == Place::Field) continue;
        bool known = false;
        for (const Watched& w : m_watched) known = known || w.cube.get() == &go;
        if (!known) m_watched.push_back({&go, 0});
    }
}

void WallReturn::watch(float dt) {
    const WiperController* scooper = WiperController::instance;
    for (size_t i = 0; i < m_watched.size();) {
        Watched& w = m_watched[i];
        te::GameObject* cube = w.cube.get();
        movingCube* mc = cube ? cube->getComponent<movingCube>() : nullptr;
        te::Rigidbody* body = mc ? mc->rb.get() : nullptr;
        te::BoxCollider* box = mc ? mc->bc.get() : nullptr;
        // Gone, gliding into a hole, or already on its way back.
        bool done = !body || !cube->activeInHierarchy() || (box && !box->enabled()) || body->isKinematic();
        if (!done) {
            const Place place = placeOf(*cube);
            if (place == Place::OnWall) {
                sendBack(*cube);
                done = true;
            } else if (place == Place::Field) {
                done = true;  // back in the open by itself
            } else {
                const bool reachable = scooper && flatDistance(scooper->transform().position(),
                                                               cube->transform().position()) < scooperReach;
                const bool still = glm::length(body->velocity()) < stillSpeed;
                w.still = still && !reachable ? w.still + dt : 0;
                if (w.still >= lostAfter) {
                    sendBack(*cube);
                    done = true;
                }
            }
        }
        if (done) {
            m_watched[i] = m_watched.back();
            m_watched.pop_back();
        } else {
            ++i;
        }
    }
}

void WallReturn::fly(float dt) {
    for (size_t i = 0; i < m_flights.size();) {
        Flight& f = m_flights[i];
        te::GameObject* cube = f.cube.get();
        movingCube* mc = cube ? cube->getComponent<movingCube>() : nullptr;
        te::Rigidbody* body = mc ? mc->rb.get() : nullptr;
        te::BoxCollider* box = mc ? mc->bc.get() : nullptr;
        if (!body || (box && !box->enabled())) {  // gone, or it landed in a hole on the way
            m_flights[i] = m_flights.back();
            m_flights.pop_back();
            continue;
        }
        f.t += flightTime > 0 ? dt / flightTime : 1.0f;
        cube->transform().setPosition(arc(f.from, f.to, f.top, f.t));
        if (f.t < 1) {
            ++i;
            continue;
        }
        // Landed: physics takes it again, at rest.
        body->setIsKinematic(false);
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
        body->WakeUp();
        m_flights[i] = m_flights.back();
        m_flights.pop_back();
    }
}

void WallReturn::sendBack(te::GameObject& go) {
    te::Transform* walls = transform().parent();
    Level_Creator* lc = Level_Creator::instance;
    movingCube* cube = go.getComponent<movingCube>();
    te::Rigidbody* body = cube ? cube->rb.get() : nullptr;
    if (!walls || !lc || !body) return;
    // The walls' holder stands on the board's centre; the board is the current level's.
    const te::Vector3 centre = walls->position();
    const te::Vector2 half(static_cast<float>(lc->levelWidth) * lc->cubeScale * 0.5f,
                           static_cast<float>(lc->levelHeight) * lc->cubeScale * 0.5f);
    const te::Vector3 scooper =
        WiperController::instance ? WiperController::instance->transform().position() : centre;
    m_occupied.clear();
    if (te::GameObject* holder = lc->GeneratedCubeParent.get())
        for (te::Transform* t : holder->transform().children())
            if (&t->gameObject() != &go && t->gameObject().activeSelf()) m_occupied.push_back(t->position());
    // Where the cubes on their way back will land, this wall's and the others'.
    for (te::Transform* t : walls->children())
        if (const WallReturn* other = t->gameObject().getComponent<WallReturn>())
            for (const Flight& f : other->m_flights) m_occupied.push_back(f.to);
    te::Vector3 to = dropPoint(centre, half, scooper, m_occupied, 1.0f);
    to.y = surfaceY + 0.5f * lc->cubeScale + 0.02f;
    const te::Vector3 from = go.transform().position();
    body->setVelocity({0, 0, 0});
    body->setAngularVelocity({0, 0, 0});
    body->setIsKinematic(true);
    m_flights.push_back({&go, from, to, std::max(from.y, to.y) + flightRise + lc->cubeScale, 0});
}

}  // namespace tessera
