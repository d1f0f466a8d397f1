#include "app/AutoplayBot.h"

#include <glm/geometric.hpp>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputState.h"
#include "engine/physics/BoxCollider.h"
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

namespace {

te::Vector2 flat(const te::Vector3& v) {
    return {v.x, v.z};
}

std::vector<te::GameObject*> looseCubes(Level_Creator& lc) {
    std::vector<te::GameObject*> out;
    if (te::GameObject* holder = lc.GeneratedCubeParent.get())
        for (te::Transform* t : holder->transform().children()) out.push_back(&t->gameObject());
    return out;
}

bool usable(te::GameObject* cube) {
    if (!cube || !cube->activeSelf()) return false;
    auto* bc = cube->getComponent<te::BoxCollider>();
    return bc && bc->enabled();
}

bool open(const te::Ref<Cell>& hole) {
    return hole && hole->bc && hole->bc->enabled();
}

}  // namespace

void AutoplayBot::press(te::Vector2 p) {
    te::InputEvent e;
    e.type = te::InputEvent::Type::PointerDown;
    e.position = p;
    scene().input().push(e);
    m_down = true;
    m_pointer = m_pressAt = p;
    ++m_presses;
    if (WiperController* w = WiperController::instance) m_anchor = w->transform().position();
}

void AutoplayBot::move(te::Vector2 p) {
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
    if (te::Time::time() < m_nextTap) return;
    m_nextTap = te::Time::time() + 0.5f;
    PlayerController* pc = PlayerController::instance;
    Velo_Events* window = pc->velo_NextLevel.get();
    // Through the window's button when the screen has one, as a finger would.
    if (window && tapButtonOf(&window->gameObject())) return;
    if (!window) pc->NextLevel_Click();
}

void AutoplayBot::choosePair() {
    Level_Creator& lc = *Level_Creator::instance;
    WiperController* w = WiperController::instance;
    const te::Vector2 s = w ? flat(w->transform().position()) : te::Vector2(0, 0);
    auto cubes = looseCubes(lc);
    float best = std::numeric_limits<float>::max();
    m_cube = m_hole = -1;
    for (size_t h = 0; h < lc.emptyCubeList.size(); ++h) {
        if (!open(lc.emptyCubeList[h])) continue;
        const te::Vector2 hp = flat(lc.emptyCubeList[h]->transform().position());
        for (size_t c = 0; c < cubes.size(); ++c) {
            if (!usable(cubes[c])) continue;
            if (auto it = m_skipUntil.find(static_cast<int>(c)); it != m_skipUntil.end() && it->second > te::Time::time())
                continue;
            const te::Vector2 cp = flat(cubes[c]->transform().position());
            const float cost = glm::distance(cp, hp) + 0.35f * glm::distance(s, cp);
            if (cost < best) {
                best = cost;
                m_cube = static_cast<int>(c);
                m_hole = static_cast<int>(h);
            }
        }
    }
    m_pairSince = te::Time::time();
}

te::Vector3 AutoplayBot::steerPoint() const {
    Level_Creator& lc = *Level_Creator::instance;
    WiperController* w = WiperController::instance;
    auto cubes = looseCubes(lc);
    te::GameObject* cube = cubes[static_cast<size_t>(m_cube)];
    const te::Vector3 c = cube->transform().position();
    const te::Vector3 h = lc.emptyCubeList[static_cast<size_t>(m_hole)]->transform().position();
    const te::Vector3 s = w->transform().position();
    te::Vector3 d = h - c;
    d.y = 0;
    const float len = glm::length(d);
    d = len > 1e-3f ? d / len : te::Vector3(0, 0, 1);
    const te::Vector3 behind = c - d * 1.6f;
    te::Vector3 toScooper = s - c;
    toScooper.y = 0;
    // In front of the cube: go round it first, on the side the scooper is already on.
    if (glm::dot(toScooper, d) > -0.4f) {
        te::Vector3 side(-d.z, 0, d.x);
        if (glm::dot(toScooper, side) < 0) side = -side;
        return c + side * 1.8f - d * 1.2f;
    }
    te::Vector3 off = s - behind;
    off.y = 0;
    if (glm::length(off) > 1.2f) return behind;
    return h + d * 0.6f;  // behind the cube: push it through the hole
}

void AutoplayBot::steerTo(const te::Vector3& world) {
    const float W = static_cast<float>(te::Screen::width()), H = static_cast<float>(te::Screen::height());
    const te::Vector2 centre(W * 0.5f, H * 0.4f);
    if (!m_down) {
        press(centre);
        return;
    }
    WiperController* w = WiperController::instance;
    NewJoyStick* j = NewJoyStick::instance;
    if (!w || !j || w->moveSensitivity <= 0 || j->dpiMultiplier <= 0) return;
    // The scooper's target is its position at touch-down plus the drag in reference pixels times the
    // sensitivity; invert that to find where the finger must be.
    const te::Vector3 delta = world - m_anchor;
    te::Vector2 p = m_pressAt + te::Vector2(delta.x, delta.z) / (w->moveSensitivity * j->dpiMultiplier);
    const float margin = 12;
    if (p.x < margin || p.x > W - margin || p.y < margin || p.y > H - margin) {
        // Off the screen: lift the finger and put it down again from the scooper's new position.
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
    if (pc->PaintedCounter != m_lastPainted) {
        m_lastPainted = pc->PaintedCounter;
        m_cube = -1;
    }
    Level_Creator& lc = *Level_Creator::instance;
    auto cubes = looseCubes(lc);
    const bool valid = m_cube >= 0 && m_cube < static_cast<int>(cubes.size()) &&
                       usable(cubes[static_cast<size_t>(m_cube)]) && m_hole >= 0 &&
                       m_hole < static_cast<int>(lc.emptyCubeList.size()) &&
                       open(lc.emptyCubeList[static_cast<size_t>(m_hole)]);
    if (valid && now - m_pairSince > pairTimeout) m_skipUntil[m_cube] = now + 12.0f;  // wedged somewhere
    if (!valid || now - m_pairSince > pairTimeout) choosePair();
    if (m_cube < 0) {
        if (m_down) release();
        return;
    }
    if (now < m_nextThink && m_down) return;
    m_nextThink = now + thinkInterval;
    // Stuck against something: back off a little before trying again.
    WiperController* w = WiperController::instance;
    const te::Vector3 pos = w->transform().position();
    if (glm::distance(pos, m_lastPos) > 0.15f) {
        m_lastPos = pos;
        m_stillSince = now;
    } else if (now - m_stillSince > 1.5f && now > m_backOffUntil) {
        m_backOffUntil = now + 0.7f;
        m_backOffTo = pos + w->transform().up() * 2.5f;  // the push face looks along -up
        m_stillSince = now + 0.7f;
    }
    te::Vector3 aim = now < m_backOffUntil ? m_backOffTo : steerPoint();
    if (getenv("BOTDBG")) {
        te::Vector3 sp = WiperController::instance->transform().position();
        te::Vector3 tp = WiperController::instance->targetPosition;
        std::printf("t=%.2f down=%d cube=%d hole=%d aim=(%.1f,%.1f) scooper=(%.1f,%.1f) target=(%.1f,%.1f) ptr=(%.0f,%.0f) painted=%d\n",
                    now, m_down, m_cube, m_hole, aim.x, aim.z, sp.x, sp.z, tp.x, tp.z, m_pointer.x, m_pointer.y, pc->PaintedCounter);
    }
    steerTo(aim);
}

}  // namespace tessera
