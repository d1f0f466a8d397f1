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
#include "engine/platform/local/CrossPromo.h"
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

void AutoplayBot::tap(te::Vector2 p) {
    press(p);
    m_releaseFrames = 1;  // and sits out the next frame
    release();
}

void AutoplayBot::Update() {
    PlayerController* pc = PlayerController::instance;
    if (!pc || !Level_Creator::instance) return;
    if (m_releaseFrames > 0) {
        --m_releaseFrames;
        return;
    }
    if (watchAd() || closePromo() || answerPopups() || passEconomyWindows() || closeCollections()) {
        // The screen is covered (a rewarded video runs for many seconds): the plan's clock would
        // run out meanwhile and the cube be given up on; plan afresh once the board is back.
        m_plan = Plan();
        m_pass = Pass();
        m_backOffUntil = 0;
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
    tap(rt->screenPosition());
    return true;
}

bool AutoplayBot::closePromo() {
    const te::CrossPromo* promo = scene().findSystem<te::CrossPromo>();
    if (!promo || !promo->interstitialShowing()) return false;
    // The promotional interstitial covers the screen: lift the finger and press its close button.
    if (m_down) {
        release();
        return true;
    }
    const float now = te::Time::unscaledTime();
    if (now < m_nextAdTap) return true;
    te::GameObject* close = scene().find("cross promo close");
    auto* rt = close && close->activeInHierarchy() ? close->getComponent<te::RectTransform>() : nullptr;
    if (!rt) return true;
    m_nextAdTap = now + 0.5f;
    tap(rt->screenPosition());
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
    tap({te::Screen::width() * 0.5f, te::Screen::height() * 0.45f});
}

bool AutoplayBot::tapButtonOf(te::GameObject* window) {
    if (!window || !window->activeInHierarchy()) return false;
    std::vector<te::Button*> buttons;
    window->getComponentsInChildren<te::Button>(buttons);
    for (te::Button* b : buttons) {
        if (!b->interactable()) continue;
        auto* rt = b->getComponent<te::RectTransform>();
        if (!rt) continue;
        tap(rt->screenPosition());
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
    m_pass = Pass();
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
            // Nor where the turned blade would not fit between the walls: turned at once into a
            // wall, it is thrown off wherever the wall sends it.
            const bool room =
                fits(m_board, flat(w->transform().position()), unit(direction), m_halfWidth, m_halfDepth);
            if (now - m_lastSnap < 0.4f || !room) {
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

}  // namespace tessera
