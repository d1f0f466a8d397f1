#include "app/bot/AutoplayBot.h"
#include "app/bot/AutoplayGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/geometric.hpp>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputState.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/local/AdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "level/Cell.h"
#include "level/Level_Creator.h"
#include "level/NewJoyStick.h"
#include "level/PlayerController.h"
#include "level/WiperController.h"
#include "settings/GameData.h"
#include "ui/Velo_Events.h"

namespace tessera {

using namespace autoplay;

float AutoplayBot::nextRandom() {
    // Its own generator: the bot must not draw from the game's, or it would change the game.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    return static_cast<float>(m_random % 10000u) / 10000.0f;
}

te::Vector2 AutoplayBot::fingerFor(V2 pressAt, V2 touchStart, V2 target, float sensitivity,
                                   float dpiMultiplier) {
    return pressAt + (target - touchStart) / (sensitivity * dpiMultiplier);
}

void AutoplayBot::press(V2 p) {
    te::InputEvent e;
    e.type = te::InputEvent::Type::PointerDown;
    e.position = p;
    scene().input().push(e);
    m_down = true;
    m_pointer = p;
    ++m_presses;
}

void AutoplayBot::move(V2 p) {
    te::InputEvent e;
    e.type = te::InputEvent::Type::PointerMove;
    e.position = p;
    scene().input().push(e);
    m_pointer = p;
}

void AutoplayBot::release() {
    te::InputEvent e;
    e.type = te::InputEvent::Type::PointerUp;
    e.position = m_pointer;
    scene().input().push(e);
    m_down = false;
}

void AutoplayBot::Update() {
    PlayerController* pc = PlayerController::instance;
    if (!pc || !Level_Creator::instance) return;
    if (m_releaseFrames > 0) {
        --m_releaseFrames;
        return;
    }
    if (watchAd()) return;
    if (answerPopups()) return;
    if (pc->isBreakMode) {
        breakBoard();
    } else if (pc->isBreakFinished && !pc->isReseting) {
        nextLevel();
    } else if (!pc->isLevelFinished && !pc->isReseting) {
        play();
    } else if (m_down) {
        release();
    }
}

bool AutoplayBot::watchAd() {
    const te::AdNetwork* ads = scene().findSystem<te::AdNetwork>();
    if (!ads || !ads->showing()) return false;
    // An ad covers the screen: lift the finger and watch it to the end, as a player would, then
    // close it. Taps on the ad itself would be clicks.
    if (m_down) {
        release();
        return true;
    }
    const float now = te::Time::unscaledTime();
    if (ads->showing()->remaining > 0 || now < m_nextAdTap) return true;
    te::GameObject* close = scene().find("ad close");
    auto* rt = close && close->activeInHierarchy() ? close->getComponent<te::RectTransform>() : nullptr;
    if (!rt) return true;
    m_nextAdTap = now + 0.5f;
    press(rt->screenPosition());
    m_releaseFrames = 1;
    release();
    return true;
}

void AutoplayBot::breakBoard() {
    if (m_down) {
        release();
        return;
    }
    PlayerController* pc = PlayerController::instance;
    if (!pc->isBreakTapReady || te::Time::time() < m_nextTap) return;
    m_nextTap = te::Time::time() + 0.35f;
    press({te::Screen::width() * 0.5f, te::Screen::height() * 0.45f});
    m_releaseFrames = 1;
    release();
}

bool AutoplayBot::tapButtonOf(te::GameObject* window) {
    if (!window || !window->activeInHierarchy()) return false;
    std::vector<te::Button*> buttons;
    window->getComponentsInChildren<te::Button>(buttons);
    for (te::Button* b : buttons) {
        if (!b->interactable()) continue;
        auto* rt = b->getComponent<te::RectTransform>();
        if (!rt) continue;
        press(rt->screenPosition());
        m_releaseFrames = 1;
        release();
        return true;
    }
    return false;
}

void AutoplayBot::nextLevel() {
    if (m_down) {
        release();
        return;
    }
    m_plan = Plan();
    m_skipUntil.clear();
    m_failures.clear();
    m_lastFillAt = te::Time::time();
    m_shakeUntil = 0;
    if (te::Time::time() < m_nextTap) return;
    m_nextTap = te::Time::time() + 0.5f;
    PlayerController* pc = PlayerController::instance;
    Velo_Events* window = pc->velo_NextLevel.get();
    // Through the window's button when the screen has one, as a finger would.
    if (window && tapButtonOf(&window->gameObject())) return;
    if (!window) pc->NextLevel_Click();
}

void AutoplayBot::drive(V2 direction, float thrust) {
    const float W = static_cast<float>(te::Screen::width()), H = static_cast<float>(te::Screen::height());
    if (!m_down) {
        press({W * 0.5f, H * 0.45f});
        return;
    }
    WiperController* w = WiperController::instance;
    NewJoyStick* j = NewJoyStick::instance;
    if (!w || !j || w->moveSensitivity <= 0 || j->dpiMultiplier <= 0) return;
    if (!w->isTouch || !j->isDetect) {
        // The game lost the touch (a window or an ad took the screen): lift the finger, put it down again.
        release();
        m_releaseFrames = 1;
        return;
    }
    // A heading change of 110 degrees or more turns the scooper on the spot and stops it: right for
    // a sharp reversal now and then, but two in a row mean the wish is flipping, and the scooper
    // would stand still. Then turn the ordinary way, by at most 100 degrees.
    {
        const te::Vector3 up = w->transform().up();
        const V2 hd = unit(V2(-up.x, -up.z));
        const float turn = std::atan2(hd.x * direction.y - hd.y * direction.x, glm::dot(hd, direction));
        const float limit = 100.0f * 3.14159265f / 180.0f;
        const float now = te::Time::time();
        if (std::fabs(turn) >= limit) {
            if (now - m_lastSnap < 0.4f) {
                const float a = std::atan2(hd.y, hd.x) + (turn > 0 ? limit : -limit);
                direction = V2(std::cos(a), std::sin(a));
            } else {
                m_lastSnap = now;
            }
        }
    }
    // The scooper heads from its chase point towards its target and pushes harder the further apart
    // they are: put the target just ahead of the chase point along the wanted heading. The target
    // only moves once the finger is far enough from where it went down.
    const V2 chase = flat(w->currentPosition), start = flat(w->touchStartPos);
    const float minReach =
        std::sqrt(std::max(w->minDragRequired, 0.0f)) * j->global_radius * w->moveSensitivity;
    V2 target = chase + direction * thrust;
    for (int i = 0; i < 40 && glm::distance(target, start) < minReach * 1.25f + 0.05f; ++i) {
        thrust += 0.1f;
        target = chase + direction * thrust;
    }
    const V2 p = fingerFor(j->m_StartPos, start, target, w->moveSensitivity, j->dpiMultiplier);
    const float margin = 16;
    if (p.x < margin || p.x > W - margin || p.y < margin || p.y > H - margin) {
        // Off the screen: lift the finger and put it down again at the scooper's new position.
        release();
        m_releaseFrames = 1;
        return;
    }
    move(p);
}

void AutoplayBot::play() {
    PlayerController* pc = PlayerController::instance;
    if (!GameData::isStarted || !NewJoyStick::isJoyStickEnabled) {
        // The first touch starts the level.
        if (!m_down && pc->isReadyToStart) {
            press({te::Screen::width() * 0.5f, te::Screen::height() * 0.4f});
            m_releaseFrames = 2;
            release();
        }
        return;
    }
    const float now = te::Time::time();
    Level_Creator& lc = *Level_Creator::instance;
    WiperController* w = WiperController::instance;
    if (!w) return;
    if (pc->PaintedCounter != m_lastPainted) {
        m_lastPainted = pc->PaintedCounter;
        m_lastFillAt = now;
        m_plan.cube = -1;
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
    if (now < m_shakeUntil) {
        if (now >= m_backOffUntil && readBoard()) {
            const V2 lo = m_board.min, hi = m_board.max;
            const V2 spot(lo.x + (hi.x - lo.x) * nextRandom(), lo.y + (hi.y - lo.y) * nextRandom());
            m_backOffDir = unit(spot - flat(w->transform().position()));
            m_backOffUntil = now + 1.2f;
        }
        drive(m_backOffDir, 1.6f);
        return;
    }
    std::vector<te::GameObject*> cubes = looseCubes(lc);
    auto planValid = [&] {
        return m_plan.cube >= 0 && m_plan.cube < static_cast<int>(cubes.size()) &&
               usable(cubes[static_cast<size_t>(m_plan.cube)]) && m_plan.stage < m_plan.goals.size();
    };
    if (!planValid() && (now < m_nextPlanAt || !choosePlan())) {
        // The search is not cheap: when it finds nothing, look again a little later.
        if (now >= m_nextPlanAt) m_nextPlanAt = now + 0.5f;
        if (now < m_backOffUntil) {
            drive(m_backOffDir, 1.0f);
            return;
        }
        // Nothing to push right now (cubes still falling, or all given up on for a while).
        if (m_down) release();
        return;
    }
    const V2 c = flat(cubes[static_cast<size_t>(m_plan.cube)]->transform().position());
    // A cube that jumped (sent back onto the scooper) needs a new plan.
    if (m_plan.seen && glm::distance(c, m_plan.lastPos) > 1.5f) {
        m_failures.erase(m_plan.cube);
        m_plan.cube = -1;
        return;
    }
    m_plan.seen = true;
    m_plan.lastPos = c;
    const bool last = m_plan.stage + 1 == m_plan.goals.size();
    V2 g = m_plan.goals[m_plan.stage];
    float dist = glm::distance(c, g);
    if (!last && dist < 0.45f) {
        ++m_plan.stage;
        m_plan.bestDist = std::numeric_limits<float>::max();
        g = m_plan.goals[m_plan.stage];
        dist = glm::distance(c, g);
    }
    // Give up on a cube that does not come closer: it is wedged, or the push keeps failing.
    // Only pushing time counts against the cube: the way to it may be long. The whole plan gets a
    // longer limit, for a way that never ends.
    if (dist < m_plan.bestDist - 0.25f) {
        m_plan.bestDist = dist;
        m_plan.pushing = 0;
    }
    if (m_plan.wasPushing) m_plan.pushing += te::Time::deltaTime();
    const bool stalled = m_plan.pushing > stallTimeout || now - m_plan.since > 5 * stallTimeout;
    const V2 u = unit(g - c);
    float off = 0;
    if (!approachOffset(c, u, off)) off = 0;

    const V2 s = flat(w->transform().position());
    const te::Vector3 up = w->transform().up();
    const V2 hd = unit(V2(-up.x, -up.z));
    const float contact = m_halfDepth + kCubeHalf;
    const V2 rel = c - s;
    const float along = glm::dot(rel, hd), lat = glm::dot(rel, leftOf(hd));
    const bool lined = glm::dot(hd, u) > 0.8f && along > contact - 0.25f && along < contact + 1.0f &&
                       std::fabs(lat - off) < 0.6f;
    // Travel points keep the whole scooper clear of the walls whichever way it turns.
    const float reach = std::sqrt(m_halfWidth * m_halfWidth + m_halfDepth * m_halfDepth) + 0.1f;
    auto inside = [&](V2 p) {
        const V2 lo = m_board.min + V2(reach), hi = m_board.max - V2(reach);
        return V2(lo.x < hi.x ? std::clamp(p.x, lo.x, hi.x) : (lo.x + hi.x) * 0.5f,
                  lo.y < hi.y ? std::clamp(p.y, lo.y, hi.y) : (lo.y + hi.y) * 0.5f);
    };
    if (stalled) {
        // Give up on the cube for a while, and on any lying with it (a stack, a wedged pair), and
        // wander off to a random spot: the shove often frees what the plan could not.
        for (size_t i = 0; i < cubes.size(); ++i)
            if (usable(cubes[i]) && glm::distance(flat(cubes[i]->transform().position()), c) < 1.2f)
                m_skipUntil[static_cast<int>(i)] = now + 15.0f;
        m_skipUntil[m_plan.cube] = now + 15.0f;
        ++m_failures[m_plan.cube];
        m_plan.cube = -1;
        const V2 lo = m_board.min, hi = m_board.max;
        const V2 spot(lo.x + (hi.x - lo.x) * nextRandom(), lo.y + (hi.y - lo.y) * nextRandom());
        m_backOffDir = unit(inside(spot) - s, -hd);
        m_backOffUntil = now + 1.5f;
        m_movingSince = now + 1.5f;
        return;
    }
    // Wedged (pushing, not moving): back away towards the middle of the board for a moment.
    const float speed = w->rb ? glm::length(w->rb->velocity()) : 1.0f;
    if (speed > 0.25f || w->finalForce < 0.3f) m_movingSince = now;
    if (now - m_movingSince > 1.0f) {
        m_backOffUntil = now + 0.6f;
        m_movingSince = now + 0.6f;
        m_backOffDir = unit(inside(s) - s - hd * 0.5f, -hd);
    }
    V2 dir;
    float thrust;
    const char* mode;
    m_plan.wasPushing = false;
    if (now < m_backOffUntil) {
        dir = m_backOffDir;
        thrust = 1.0f;
        mode = "free";
    } else if (lined) {
        // Push: head from the cube to the goal, turning a little to keep the cube where it should
        // sit on the face.
        dir = unit(u + leftOf(hd) * ((lat - off) * 0.8f));
        thrust = pushThrust * (last ? 1.2f : std::clamp(0.4f + dist * 0.6f, 0.4f, 1.5f));
        mode = "push";
        m_plan.wasPushing = true;
    } else {
        const V2 side = leftOf(u);
        const float R = m_halfWidth + 1.0f;
        const V2 behind = c - u * (contact + 0.3f) - side * off;
        // The start of the run-up: as far back on the push line as the walls let the scooper stand.
        V2 far = behind;
        for (float t = R; t > contact + 0.3f; t -= 0.1f) {
            const V2 p = c - u * t - side * off;
            if (fits(m_board, p, u, m_halfWidth + 0.05f, m_halfDepth + 0.05f)) {
                far = p;
                break;
            }
        }
        const float back = glm::dot(s - c, u), lateral = glm::dot(s - behind, side);
        // A moving scooper sweeps a band as wide as itself: keep the cube out of it until the run-up.
        const float clear = m_halfWidth + kCubeHalf + 0.05f;
        // Where the scooper lines up for the run-up: straight behind it if there is room, else to
        // one side, so that the last move onto the run-up sweeps nothing.
        V2 stage = far;
        for (const V2& p : {far - u * 1.0f, far - u * 0.6f, far + side * 1.2f, far - side * 1.2f}) {
            if (glm::distance(inside(p), p) < 0.05f && clearOf(p, far, c, clear)) {
                stage = p;
                break;
            }
        }
        V2 to;
        bool turn = false;
        if (back < -(contact + 0.1f) && std::fabs(lateral) < 0.4f && glm::dot(hd, u) > 0.9f) {
            to = behind;  // on the push line, facing it: come in
            mode = "in";
        } else if (glm::distance(s, far) < 0.45f) {
            turn = true;
            mode = "turn";
        } else if (m_plan.hop || glm::distance(s, stage) < 0.45f) {
            m_plan.hop = true;  // lined up: onto the run-up
            to = far;
            mode = "back";
        } else if (clearOf(s, stage, c, clear)) {
            to = stage;
            mode = "back";
        } else {
            // Round the cube, a step at a time on a circle clear of it, the way first chosen.
            const float r = m_halfWidth + kCubeHalf * 1.42f + 0.45f;
            const float a = std::atan2(s.y - c.y, s.x - c.x), b = std::atan2(stage.y - c.y, stage.x - c.x);
            const float delta = std::remainder(b - a, 2.0f * 3.14159265f);
            if (m_plan.side == 0) m_plan.side = delta >= 0 ? 1.0f : -1.0f;
            float step = 1.0f;  // radians
            V2 wp = c + V2(std::cos(a + m_plan.side * step), std::sin(a + m_plan.side * step)) * r;
            if (glm::distance(inside(wp), wp) > 0.6f && !m_plan.flipped) {
                // That way runs into a wall: the other way round, once.
                m_plan.side = -m_plan.side;
                m_plan.flipped = true;
                wp = c + V2(std::cos(a + m_plan.side * step), std::sin(a + m_plan.side * step)) * r;
            }
            to = inside(wp);
            mode = "round";
        }
        if (turn) {
            dir = u;  // in place: turn to face the push
            thrust = 0.15f;
        } else {
            const float d = glm::distance(s, to);
            dir = unit(to - s);
            thrust = d > 2.5f ? travelThrust * 1.6f : std::clamp(0.3f + d * 0.6f, 0.3f, travelThrust);
            if (glm::dot(dir, hd) < 0.3f) thrust = 0.2f;  // turn first
        }
    }
    if (debugging())
        std::printf(
            "t=%.2f %s cube=%d stage=%zu c=(%.1f,%.1f) g=(%.1f,%.1f) s=(%.1f,%.1f) hd=(%.2f,%.2f) "
            "lat=%.2f along=%.2f F=%.2f v=%.2f painted=%d\n",
            now, mode, m_plan.cube, m_plan.stage, c.x, c.y, g.x, g.y, s.x, s.y, hd.x, hd.y, lat, along,
            w->finalForce, w->rb ? glm::length(w->rb->velocity()) : 0.0f, pc->PaintedCounter);
    drive(dir, thrust);
}

}  // namespace tessera
