#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <limits>

#include "app/bot/AutoplayBot.h"
#include "app/bot/AutoplayGeometry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/physics/Rigidbody.h"
#include "level/Level_Creator.h"
#include "level/NewJoyStick.h"
#include "level/PlayerController.h"
#include "level/WiperController.h"
#include "settings/GameData.h"

// A frame of play, phase by phase: start the level, watch the fills, shake when stuck, keep a plan,
// follow its cube, give up on it or back off when wedged, and steer the scooper.
namespace tessera {

using namespace autoplay;

namespace {
// Within this of the scooper's centre a cube against a wall is not sent back (WallReturn's reach,
// and a little more).
constexpr float kLeaveReach = 3.5f;
}  // namespace

void AutoplayBot::play() {
    if (!GameData::isStarted || !NewJoyStick::isJoyStickEnabled) {
        startLevel();
        return;
    }
    if (!WiperController::instance) return;
    const float now = te::Time::time();
    watchProgress(now);
    if (now < m_shakeUntil) {
        shake(now);
        return;
    }
    // A wide blade drives straight on when that carries cubes into holes cheaply enough.
    if (m_pass.active || (!m_plan.cube.get() && now >= m_nextPassAt && choosePass(now)))
        if (drivePass(now)) return;
    te::GameObject* cube = planCube(now);
    if (!cube) {
        idle(now);
        return;
    }
    Step step;
    if (!follow(*cube, now, step)) return;
    if (step.stalled) {
        giveUp(step, now);
        return;
    }
    watchWedged(step, now);
    const Steer st = steer(step, now);
    if (debugging()) {
        WiperController* w = WiperController::instance;
        std::printf(
            "t=%.2f %s stage=%zu c=(%.1f,%.1f) g=(%.1f,%.1f) s=(%.1f,%.1f) hd=(%.2f,%.2f) "
            "lat=%.2f along=%.2f F=%.2f v=%.2f painted=%d\n",
            now, st.mode, m_plan.stage, step.cube.x, step.cube.y, step.goal.x, step.goal.y, step.scooper.x,
            step.scooper.y, step.heading.x, step.heading.y, step.lat, step.along, w->finalForce,
            w->rb ? glm::length(w->rb->velocity()) : 0.0f, PlayerController::instance->PaintedCounter);
    }
    drive(st.dir, st.thrust);
}

void AutoplayBot::startLevel() {
    if (!m_down && PlayerController::instance->isReadyToStart) {
        press({te::Screen::width() * 0.5f, te::Screen::height() * 0.4f});
        m_releaseFrames = 2;
        release();
    }
}

void AutoplayBot::watchProgress(float now) {
    PlayerController* pc = PlayerController::instance;
    if (pc->PaintedCounter != m_lastPainted) {
        m_lastPainted = pc->PaintedCounter;
        m_lastFillAt = now;
        m_plan.cube.reset();
    }
    if (now - m_lastFillAt > stuckAfter) {
        // Long without a fill: the plans keep failing on what is left. Shove about at random for a
        // while, as an impatient player would; the walls send back what ends up against them.
        m_lastFillAt = now;
        m_shakeUntil = now + shakeFor;
        m_plan = Plan();
        m_skipUntil.clear();
        m_failures.clear();
    }
}

te::Vector2 AutoplayBot::randomSpot() {
    const V2 lo = m_board.min, hi = m_board.max;
    const V2 spot(lo.x + (hi.x - lo.x) * nextRandom(), lo.y + (hi.y - lo.y) * nextRandom());
    return spot;
}

te::Vector2 AutoplayBot::inside(V2 p) const {
    // Travel points keep the whole scooper clear of the walls whichever way it turns.
    const float reach = std::sqrt(m_halfWidth * m_halfWidth + m_halfDepth * m_halfDepth) + 0.1f;
    const V2 lo = m_board.min + V2(reach), hi = m_board.max - V2(reach);
    return V2(lo.x < hi.x ? std::clamp(p.x, lo.x, hi.x) : (lo.x + hi.x) * 0.5f,
              lo.y < hi.y ? std::clamp(p.y, lo.y, hi.y) : (lo.y + hi.y) * 0.5f);
}

void AutoplayBot::shake(float now) {
    if (now >= m_backOffUntil && readBoard()) {
        const V2 spot = randomSpot();
        m_backOffDir = unit(spot - flat(WiperController::instance->transform().position()));
        m_backOffUntil = now + 1.2f;
    }
    drive(m_backOffDir, 1.6f);
}

te::GameObject* AutoplayBot::planCube(float now) {
    te::GameObject* cube = m_plan.cube.get();
    if (cube && usable(cube) && m_plan.stage < m_plan.goalCount) return cube;
    if (now < m_nextPlanAt || !choosePlan()) return nullptr;
    return m_plan.cube.get();
}

void AutoplayBot::idle(float now) {
    // The search is not cheap: when it finds nothing, look again a little later.
    // A search still going on (a large board) goes on next frame.
    if (now >= m_nextPlanAt && !m_search.active) m_nextPlanAt = now + 0.5f;
    if (now < m_backOffUntil) {
        drive(m_backOffDir, 1.0f);
        return;
    }
    // Nothing to push: what is left lies where no push of it can start (against a wall, where
    // the scooper cannot get behind it). The wall sends it back only once the scooper is well
    // away from it: leave it, rather than wait beside it.
    if (!m_search.active && WiperController::instance) {
        const te::Transform& t = WiperController::instance->transform();
        const V2 s = flat(t.position());
        gatherCubes();
        for (te::GameObject* cube : m_cubes) {
            const V2 c = flat(cube->transform().position());
            const V2 lo = c - m_board.min, hi = m_board.max - c;
            const bool againstWall = std::min({lo.x, lo.y, hi.x, hi.y}) < 1.0f;
            if (usable(cube) && againstWall && glm::distance(c, s) < kLeaveReach) {
                const te::Vector3 up = t.up();
                retreat(c, s, unit(V2(-up.x, -up.z)), now);
                drive(m_backOffDir, 1.0f);
                return;
            }
        }
    }
    // Nothing to push right now (cubes still falling, or all given up on for a while).
    if (m_down) release();
}

bool AutoplayBot::follow(te::GameObject& cube, float now, Step& step) {
    const V2 c = flat(cube.transform().position());
    // A cube that jumped (sent back onto the scooper) needs a new plan.
    if (m_plan.seen && glm::distance(c, m_plan.lastPos) > 1.5f) {
        m_failures.erase(cube.serial());
        m_plan.cube.reset();
        return false;
    }
    // Shoved far on the way to it (the scooper's side caught it): the plan was made for where it
    // lay, plan again from where it is now.
    if (m_plan.seen && !m_plan.wasPushing && glm::distance(c, m_plan.firstPos) > 1.2f) {
        m_plan.cube.reset();
        return false;
    }
    if (!m_plan.seen) m_plan.firstPos = c;
    m_plan.seen = true;
    m_plan.lastPos = c;
    step.cube = c;
    step.last = m_plan.stage + 1 == m_plan.goalCount;
    step.goal = m_plan.goals[m_plan.stage];
    step.dist = glm::distance(c, step.goal);
    if (!step.last && step.dist < 0.45f) {
        ++m_plan.stage;
        m_plan.bestDist = std::numeric_limits<float>::max();
        step.goal = m_plan.goals[m_plan.stage];
        step.dist = glm::distance(c, step.goal);
    }
    // Give up on a cube that does not come closer: it is wedged, or the push keeps failing.
    // Only pushing time counts against the cube: the way to it may be long. The whole plan gets a
    // longer limit, for a way that never ends.
    if (step.dist < m_plan.bestDist - 0.25f) {
        m_plan.bestDist = step.dist;
        m_plan.pushing = 0;
    }
    if (m_plan.wasPushing) m_plan.pushing += te::Time::deltaTime();
    step.stalled = m_plan.pushing > stallTimeout || now - m_plan.since > 3 * stallTimeout ||
                   m_plan.cornered || m_plan.wedged >= 3 ||
                   (m_plan.intoWall && step.last && step.dist < 0.35f);  // there: leave it to the wall
    step.u = unit(step.goal - c);
    if (!approachOffset(c, step.u, step.off)) step.off = 0;

    const te::Transform& scooper = WiperController::instance->transform();
    step.scooper = flat(scooper.position());
    const te::Vector3 up = scooper.up();
    step.heading = unit(V2(-up.x, -up.z));
    const float contact = m_halfDepth + kCubeHalf;
    const V2 rel = c - step.scooper;
    step.along = glm::dot(rel, step.heading);
    step.lat = glm::dot(rel, leftOf(step.heading));
    step.lined = glm::dot(step.heading, step.u) > 0.8f && step.along > contact - 0.25f &&
                 step.along < contact + 1.0f && std::fabs(step.lat - step.off) < 0.6f;
    return true;
}

void AutoplayBot::giveUp(const Step& step, float now) {
    // Give up on the cube for a while, and on any lying with it (a stack, a wedged pair), and
    // wander off: the shove often frees what the plan could not, and a cube lost against a wall
    // goes back into the field only once the scooper is away from it.
    const uint64_t serial = m_plan.cube.get()->serial();
    gatherCubes();
    for (te::GameObject* other : m_cubes) {
        const V2 at = flat(other->transform().position());
        if (usable(other) && glm::distance(at, step.cube) < 1.2f)
            m_skipUntil[other->serial()] = {now + 15.0f, at};
    }
    m_skipUntil[serial] = {now + 15.0f, step.cube};
    if (!m_plan.intoWall || step.dist > 0.5f) {
        Failures& f = m_failures[serial];
        f.count = glm::distance(f.at, step.cube) < 1.5f ? f.count + 1 : 1;
        f.at = step.cube;
    }
    m_plan.cube.reset();
    retreat(step.cube, step.scooper, step.heading, now);
}

void AutoplayBot::retreat(V2 c, V2 s, V2 hd, float now) {
    V2 best = inside(randomSpot());
    for (int i = 0; i < 3; ++i) {
        const V2 p = inside(randomSpot());
        if (glm::distance(p, c) > glm::distance(best, c)) best = p;
    }
    m_backOffDir = unit(best - s, -hd);
    m_backOffUntil = now + 2.0f;
    m_movingSince = now + 2.0f;
}

void AutoplayBot::watchWedged(const Step& step, float now) {
    // Wedged (pushing, not moving): back away towards the middle of the board for a moment.
    WiperController* w = WiperController::instance;
    const float speed = w->rb ? glm::length(w->rb->velocity()) : 1.0f;
    if (speed > 0.25f || w->finalForce < 0.3f) m_movingSince = now;
    // However gently it drives, a scooper that has not got anywhere for a while is stuck too.
    if (glm::distance(step.scooper, m_stuckPos) > 0.4f) {
        m_stuckPos = step.scooper;
        m_stuckSince = now;
    }
    // On the way round, the scooper's face against the cube it means to get behind shoves that
    // cube along (along a wall, at a crawl) instead of reaching the run-up: back off and come again.
    const float contact = m_halfDepth + kCubeHalf;
    const bool shoving = !step.lined && step.along > contact - 0.3f && step.along < contact + 0.25f &&
                         std::fabs(step.lat) < m_halfWidth + 0.2f;
    if (!shoving) m_shovingSince = now;
    if (now - m_movingSince > 1.0f || now - m_stuckSince > 2.0f || now - m_shovingSince > 1.0f) {
        // Wedged again and again on the way to one cube (in a corner, say): follow() gives it up,
        // and the scooper's going lets the wall send it back.
        ++m_plan.wedged;
        m_shovingSince = now + 0.6f;
        m_stuckPos = step.scooper;
        m_stuckSince = now + 0.6f;
        m_backOffUntil = now + 0.6f;
        m_movingSince = now + 0.6f;
        m_backOffDir = unit(inside(step.scooper) - step.scooper - step.heading * 0.5f, -step.heading);
    }
}

AutoplayBot::Steer AutoplayBot::steer(const Step& step, float now) {
    m_plan.wasPushing = false;
    if (now < m_backOffUntil) return {m_backOffDir, 1.0f, "free"};
    if (!step.lined) return approach(step);
    // Push: head from the cube to the goal, turning a little to keep the cube where it should sit
    // on the face.
    m_plan.wasPushing = true;
    const V2 dir = unit(step.u + leftOf(step.heading) * ((step.lat - step.off) * 0.8f));
    const float thrust = pushThrust * (step.last ? 1.2f : std::clamp(0.4f + step.dist * 0.6f, 0.4f, 1.5f));
    return {dir, thrust, "push"};
}

float AutoplayBot::wayRound(V2 c, float r, float from, float delta) const {
    // The shorter way, unless it runs into the walls more than the longer one: a blade as wide as
    // the room between the cube and a wall cannot pass there.
    auto blocked = [&](float way, float span) {
        float sum = 0;
        for (float t = 0.3f; t < span; t += 0.3f) {
            const V2 p = c + V2(std::cos(from + way * t), std::sin(from + way * t)) * r;
            sum += glm::distance(inside(p), p);
        }
        return sum;
    };
    const float shorter = delta >= 0 ? 1.0f : -1.0f, span = std::fabs(delta);
    return blocked(-shorter, 2.0f * 3.14159265f - span) + 0.5f < blocked(shorter, span) ? -shorter : shorter;
}

float AutoplayBot::roundRadius() const {
    return m_halfWidth + kCubeHalf * 1.42f + 0.45f;
}

float AutoplayBot::roundBlocked(V2 c, V2 u, V2 s) const {
    const float r = roundRadius(), tau = 2.0f * 3.14159265f;
    const float a = std::atan2(s.y - c.y, s.x - c.x), b = std::atan2(-u.y, -u.x);
    const float delta = std::remainder(b - a, tau);
    auto worst = [&](float way, float span) {
        float most = 0;
        for (float t = 0.3f; t < span; t += 0.3f) {
            const V2 p = c + V2(std::cos(a + way * t), std::sin(a + way * t)) * r;
            most = std::max(most, glm::distance(inside(p), p));
        }
        return most;
    };
    const float shorter = delta >= 0 ? 1.0f : -1.0f, span = std::fabs(delta);
    return std::min(worst(shorter, span), worst(-shorter, tau - span));
}

AutoplayBot::Steer AutoplayBot::approach(const Step& step) {
    const V2 c = step.cube, u = step.u, s = step.scooper, hd = step.heading;
    const float contact = m_halfDepth + kCubeHalf;
    const V2 side = leftOf(u);
    const float R = m_halfWidth + 1.0f;
    const V2 behind = c - u * (contact + 0.3f) - side * step.off;
    // The start of the run-up: as far back on the push line as the walls let the scooper stand.
    V2 far = behind;
    for (float t = R; t > contact + 0.3f; t -= 0.1f) {
        const V2 p = c - u * t - side * step.off;
        if (fits(m_board, p, u, m_halfWidth + 0.05f, m_halfDepth + 0.05f)) {
            far = p;
            break;
        }
    }
    const float back = glm::dot(s - c, u), lateral = glm::dot(s - behind, side);
    // A moving scooper sweeps a band as wide as itself: keep the cube out of it until the run-up.
    const float clear = m_halfWidth + kCubeHalf + 0.05f;
    // Where the scooper lines up for the run-up: straight behind it if there is room, else to one
    // side, so that the last move onto the run-up sweeps nothing.
    V2 stage = far;
    for (const V2& p : {far - u * 1.0f, far - u * 0.6f, far + side * 1.2f, far - side * 1.2f}) {
        if (glm::distance(inside(p), p) < 0.05f && clearOf(p, far, c, clear)) {
            stage = p;
            break;
        }
    }
    V2 to;
    const char* mode;
    if (back < -(contact + 0.1f) && std::fabs(lateral) < 0.4f && glm::dot(hd, u) > 0.9f) {
        to = behind;  // on the push line, facing it: come in
        mode = "in";
    } else if (glm::distance(s, far) < 0.45f) {
        return {u, 0.15f, "turn"};  // in place: turn to face the push
    } else if (m_plan.hop || glm::distance(s, stage) < 0.45f) {
        m_plan.hop = true;  // lined up: onto the run-up
        to = far;
        mode = "back";
    } else if (clearOf(s, stage, c, clear)) {
        to = stage;
        mode = "back";
    } else {
        // Round the cube, a step at a time on a circle clear of it, the way first chosen.
        const float r = roundRadius();
        const float a = std::atan2(s.y - c.y, s.x - c.x), b = std::atan2(stage.y - c.y, stage.x - c.x);
        const float delta = std::remainder(b - a, 2.0f * 3.14159265f);
        if (m_plan.side == 0) m_plan.side = wayRound(c, r, a, delta);
        // The same length of arc a step whatever the radius: a wider blade goes round on a wider
        // circle, and a step of a fixed angle there cuts the chord in to the cube.
        const float step = std::min(1.0f, (kNormalHalfWidth + kCubeHalf * 1.42f + 0.45f) / r);  // radians
        V2 wp = c + V2(std::cos(a + m_plan.side * step), std::sin(a + m_plan.side * step)) * r;
        if (glm::distance(inside(wp), wp) > 0.6f && !m_plan.flipped) {
            // That way runs into a wall: the other way round, once.
            m_plan.side = -m_plan.side;
            m_plan.flipped = true;
            wp = c + V2(std::cos(a + m_plan.side * step), std::sin(a + m_plan.side * step)) * r;
        }
        to = inside(wp);
        mode = "round";
        // The walls leave no room on the way round (a wide blade near a wall): it only swings to
        // and fro on the spot. Give the cube up.
        const float now = te::Time::time();
        if (m_plan.roundSince < 0 || glm::distance(s, m_plan.roundAt) > 1.5f) {
            m_plan.roundAt = s;
            m_plan.roundSince = now;
        }
        // Nor does a way round that keeps swinging wide without getting any nearer the run-up: a
        // blade wider than the room between the cube and a wall sweeps to and fro past it.
        const float left = std::fabs(delta);
        if (m_plan.progressSince < 0 || left < m_plan.leftToGo - 0.3f) {
            m_plan.leftToGo = left;
            m_plan.progressSince = now;
        }
        m_plan.cornered = now - m_plan.roundSince > 2.0f || now - m_plan.progressSince > 5.0f;
    }
    const float d = glm::distance(s, to);
    const V2 dir = unit(to - s);
    float thrust =
        d > 2.5f ? travelThrust * 1.6f : std::clamp(nearThrust + d * 0.6f, nearThrust, travelThrust);
    if (glm::dot(dir, hd) < 0.3f) thrust = turnThrust;  // turn first
    return {dir, thrust, mode};
}

}  // namespace tessera
