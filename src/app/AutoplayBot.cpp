#include "app/AutoplayBot.h"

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

using V2 = te::Vector2;

// Half the size of a loose cube, and how far behind its centre the scooper's centre is at contact.
constexpr float kCubeHalf = 0.48f;
// Filled holes are level with the board (a lid covers them): crossing one costs a little, to prefer
// clean pushes.
constexpr float kFilledCost = 0.5f;
// A cube sent back by a wall must still be pushed from wherever it lands.
constexpr float kCornerCost = 6.0f;

V2 flat(const te::Vector3& v) {
    return {v.x, v.z};
}

// To the left of a heading on the ground plane (x right, z forward).
V2 leftOf(V2 d) {
    return {-d.y, d.x};
}

V2 unit(V2 d, V2 fallback = V2(0, 1)) {
    const float len = glm::length(d);
    return len > 1e-4f ? d / len : fallback;
}

std::vector<te::GameObject*> looseCubes(Level_Creator& lc) {
    std::vector<te::GameObject*> out;
    if (te::GameObject* holder = lc.GeneratedCubeParent.get())
        for (te::Transform* t : holder->transform().children()) out.push_back(&t->gameObject());
    return out;
}

// A cube still in play: active, colliding, and on the board's surface rather than down a hole or
// on top of another cube (that one falls when the one beneath it is pushed).
bool usable(te::GameObject* cube) {
    if (!cube || !cube->activeSelf()) return false;
    auto* bc = cube->getComponent<te::BoxCollider>();
    const float y = cube->transform().position().y;
    return bc && bc->enabled() && y > 0.6f && y < 1.4f;
}

// Whether the segment a-b keeps at least `clearance` from p.
bool clearOf(V2 a, V2 b, V2 p, float clearance) {
    const V2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 1e-6f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(a + ab * t, p) >= clearance;
}

bool debugging() {
    static const bool on = std::getenv("BOTDBG") != nullptr;
    return on;
}

}  // namespace

char AutoplayBot::Board::at(int column, int row) const {
    if (column < 0 || row < 0 || column >= width || row >= height) return 0;
    return cells[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)];
}

te::Vector2 AutoplayBot::Board::centre(int column, int row) const {
    return origin + V2(static_cast<float>(column), static_cast<float>(row)) * cell;
}

AutoplayBot::Sweep AutoplayBot::sweep(const Board& board, V2 from, V2 to, float half) {
    Sweep out;
    const float len = glm::distance(from, to);
    const int steps = std::max(1, static_cast<int>(std::ceil(len / 0.1f)));
    // A cube drops into a filled hole only once its centre is well over it; an open hole takes it
    // as soon as the two touch.
    const float fallHalf = 0.2f * board.cell;
    bool wasOver = false;
    for (int i = 0; i <= steps; ++i) {
        const V2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        const V2 lo = (p - board.origin) / board.cell;
        const int c0 = static_cast<int>(std::floor(lo.x + 0.5f - half / board.cell));
        const int c1 = static_cast<int>(std::floor(lo.x + 0.5f + half / board.cell));
        const int r0 = static_cast<int>(std::floor(lo.y + 0.5f - half / board.cell));
        const int r1 = static_cast<int>(std::floor(lo.y + 0.5f + half / board.cell));
        float nearest = std::numeric_limits<float>::max();
        bool overFilled = false;
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const char k = board.at(c, r);
                const V2 d = board.centre(c, r) - p;
                if (k == Board::Open) {
                    const float dist = glm::length(d);
                    if (dist < nearest) {
                        nearest = dist;
                        out.column = c;
                        out.row = r;
                    }
                } else if (k == Board::Filled && std::fabs(d.x) < 0.5f * board.cell + fallHalf - half &&
                           std::fabs(d.y) < 0.5f * board.cell + fallHalf - half) {
                    overFilled = true;
                }
            }
        if (overFilled && !wasOver) ++out.filled;
        wasOver = overFilled;
        if (out.column >= 0) {
            out.clear = true;
            out.end = board.centre(out.column, out.row);
            return out;
        }
    }
    out.clear = true;
    out.end = to;
    return out;
}

bool AutoplayBot::fits(const Board& board, V2 centre, V2 heading, float halfWidth, float halfDepth) {
    const V2 side = leftOf(heading);
    for (float a : {-1.0f, 1.0f})
        for (float b : {-1.0f, 1.0f}) {
            const V2 p = centre + heading * (a * halfDepth) + side * (b * halfWidth);
            if (p.x < board.min.x || p.x > board.max.x || p.y < board.min.y || p.y > board.max.y)
                return false;
        }
    return true;
}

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

bool AutoplayBot::readBoard() {
    Level_Creator& lc = *Level_Creator::instance;
    Board b;
    b.width = lc.levelWidth;
    b.height = lc.levelHeight;
    b.cell = lc.cubeScale > 0 ? lc.cubeScale : 1.0f;
    if (b.width <= 0 || b.height <= 0 || lc.emptyCubeList.empty()) return false;
    b.cells.assign(static_cast<size_t>(b.width) * static_cast<size_t>(b.height), Board::Solid);
    bool placed = false;
    for (const te::Ref<Cell>& h : lc.emptyCubeList) {
        const Cell* cell = h.get();
        if (!cell || cell->columnIndex < 0 || cell->rowIndex < 0 || cell->columnIndex >= b.width ||
            cell->rowIndex >= b.height)
            continue;
        if (!placed) {
            b.origin = flat(cell->transform().position()) -
                       V2(static_cast<float>(cell->columnIndex), static_cast<float>(cell->rowIndex)) * b.cell;
            placed = true;
        }
        const bool open = cell->bc && cell->bc->enabled();
        b.cells[static_cast<size_t>(cell->rowIndex) * static_cast<size_t>(b.width) +
                static_cast<size_t>(cell->columnIndex)] = open ? Board::Open : Board::Filled;
    }
    if (!placed) return false;
    b.min = b.origin - V2(0.5f) * b.cell;
    b.max = b.origin + V2(static_cast<float>(b.width) - 0.5f, static_cast<float>(b.height) - 0.5f) * b.cell;
    m_board = std::move(b);
    if (WiperController* w = WiperController::instance) {
        const te::Vector3 s = w->transform().localScale();
        m_halfWidth = std::fabs(s.x) * 0.5f;
        m_halfDepth = std::fabs(s.y) * 0.5f;
    }
    return true;
}

bool AutoplayBot::approachOffset(V2 c, V2 u, float& offset) const {
    const float contact = m_halfDepth + kCubeHalf;
    const V2 side = leftOf(u);
    for (float off : {0.0f, 0.3f, -0.3f, 0.6f, -0.6f, 0.9f, -0.9f, 1.15f, -1.15f}) {
        if (std::fabs(off) > m_halfWidth - 0.35f) continue;
        const V2 at = c - u * contact - side * off;
        if (fits(m_board, at, u, m_halfWidth, m_halfDepth) &&
            fits(m_board, at - u * runUp, u, m_halfWidth, m_halfDepth)) {
            offset = off;
            return true;
        }
    }
    return false;
}

bool AutoplayBot::choosePlan() {
    m_plan = Plan();
    Level_Creator& lc = *Level_Creator::instance;
    WiperController* w = WiperController::instance;
    if (!w || !readBoard()) return false;
    const V2 s = flat(w->transform().position());
    const float now = te::Time::time();
    const float contact = m_halfDepth + kCubeHalf;
    std::vector<te::GameObject*> cubes = looseCubes(lc);
    std::vector<V2> holes;
    for (int r = 0; r < m_board.height; ++r)
        for (int c = 0; c < m_board.width; ++c)
            if (m_board.at(c, r) == Board::Open) holes.push_back(m_board.centre(c, r));
    std::vector<int> candidates;
    for (size_t i = 0; i < cubes.size(); ++i) {
        if (!usable(cubes[i])) continue;
        const V2 p = flat(cubes[i]->transform().position());
        if (p.x < m_board.min.x || p.x > m_board.max.x || p.y < m_board.min.y || p.y > m_board.max.y)
            continue;
        if (auto it = m_skipUntil.find(static_cast<int>(i)); it != m_skipUntil.end() && it->second > now)
            continue;
        candidates.push_back(static_cast<int>(i));
    }
    if (debugging() && (candidates.empty() || holes.empty())) {
        std::printf("no plan: %zu cubes usable of %zu, %zu holes open\n", candidates.size(), cubes.size(),
                    holes.size());
        for (size_t i = 0; i < cubes.size(); ++i)
            if (cubes[i]->activeSelf())
                std::printf("  cube %zu at (%.2f,%.2f,%.2f)\n", i, cubes[i]->transform().position().x,
                            cubes[i]->transform().position().y, cubes[i]->transform().position().z);
    }
    if (candidates.empty() || holes.empty()) return false;

    // The cost of starting a push of the cube at c along u: the scooper's way to get behind it.
    auto startCost = [&](V2 c, V2 u, float off) {
        const V2 behind = c - u * (contact + 0.45f) - leftOf(u) * off;
        float cost = 0.5f * glm::distance(s, behind);
        if (glm::dot(s - c, u) > -contact) cost += 6.0f;  // must go round the cube, shoving others
        return cost + 0.3f * std::fabs(off);
    };
    // Cubes where the scooper must go to get behind the cube at c: it would shove them, often
    // against a wall, where they can only slide along it.
    std::vector<V2> others;
    for (te::GameObject* cube : cubes)
        if (usable(cube)) others.push_back(flat(cube->transform().position()));
    auto crowd = [&](V2 c, V2 u) {
        int n = 0;
        for (const V2& q : others) {
            const float back = glm::dot(c - q, u), across = std::fabs(glm::dot(q - c, leftOf(u)));
            if (back > 0.3f && back < m_halfWidth + 2.0f && across < m_halfWidth + 0.5f) ++n;
        }
        return static_cast<float>(n);
    };
    float best = std::numeric_limits<float>::max();
    // A cube whose pushes keep failing goes into a wall instead, to come back somewhere better.
    auto failing = [&](int i) {
        auto it = m_failures.find(i);
        return it != m_failures.end() && it->second >= 2;
    };
    for (int i : candidates) {
        if (failing(i)) continue;
        const V2 c = flat(cubes[static_cast<size_t>(i)]->transform().position());
        for (const V2& h : holes) {
            const Sweep sw = sweep(m_board, c, h, kCubeHalf);
            if (!sw.clear || sw.column < 0) continue;
            const V2 u = unit(sw.end - c);
            float off = 0;
            if (!approachOffset(c, u, off)) continue;
            const float cost = glm::distance(c, sw.end) + startCost(c, u, off) + kFilledCost * sw.filled +
                               crowdCost * crowd(c, u);
            if (cost < best) {
                best = cost;
                m_plan.cube = i;
                m_plan.goals = {sw.end};
            }
        }
    }
    if (m_plan.cube < 0) {
        // No straight push: move a nearby cube to a solid cell first, then on to a hole.
        std::sort(candidates.begin(), candidates.end(), [&](int a, int b) {
            return glm::distance(s, flat(cubes[static_cast<size_t>(a)]->transform().position())) <
                   glm::distance(s, flat(cubes[static_cast<size_t>(b)]->transform().position()));
        });
        if (candidates.size() > 10) candidates.resize(10);
        for (int i : candidates) {
            const V2 c = flat(cubes[static_cast<size_t>(i)]->transform().position());
            for (int r = 0; r < m_board.height; ++r)
                for (int col = 0; col < m_board.width; ++col) {
                    if (m_board.at(col, r) != Board::Solid) continue;
                    const V2 wp = m_board.centre(col, r);
                    if (glm::distance(c, wp) < 0.8f) continue;
                    const Sweep first = sweep(m_board, c, wp, kCubeHalf);
                    if (!first.clear || first.column >= 0 || first.filled > 0) continue;
                    const V2 u1 = unit(wp - c);
                    float off1 = 0;
                    if (!approachOffset(c, u1, off1)) continue;
                    const float lead = glm::distance(c, wp) + startCost(c, u1, off1) + 2.0f;
                    if (lead >= best) continue;
                    for (const V2& h : holes) {
                        const float tail = glm::distance(wp, h);
                        if (lead + tail >= best) continue;
                        const Sweep second = sweep(m_board, wp, h, kCubeHalf);
                        if (!second.clear || second.column < 0) continue;
                        float off2 = 0;
                        if (!approachOffset(wp, unit(second.end - wp), off2)) continue;
                        best = lead + glm::distance(wp, second.end) + 1.5f + kFilledCost * second.filled;
                        m_plan.cube = i;
                        m_plan.goals = {wp, second.end};
                    }
                }
        }
    }
    // A cube no hole can be reached from (the scooper cannot get behind it) goes into the nearest
    // wall it can be pushed against, which sends it back into the open field.
    std::vector<int> toWall;
    for (int i : candidates)
        if (m_plan.cube < 0 || failing(i)) toWall.push_back(i);
    for (int i : toWall) {
        const V2 c = flat(cubes[static_cast<size_t>(i)]->transform().position());
        const V2 lo = m_board.min + V2(kCubeHalf), hi = m_board.max - V2(kCubeHalf);
        const V2 walls[] = {{lo.x, c.y}, {hi.x, c.y}, {c.x, lo.y}, {c.x, hi.y}};
        for (const V2& k : walls) {
            if (glm::distance(c, k) < 0.05f) continue;
            const Sweep sw = sweep(m_board, c, k, kCubeHalf);
            if (!sw.clear) continue;
            const V2 u = unit(sw.end - c);
            float off = 0;
            if (!approachOffset(c, u, off)) continue;
            const float cost = glm::distance(c, sw.end) + startCost(c, u, off) + kFilledCost * sw.filled +
                               crowdCost * crowd(c, u) + kCornerCost;
            if (cost < best) {
                best = cost;
                m_plan.cube = i;
                m_plan.goals = {sw.end};
            }
        }
    }
    if (debugging() && m_plan.cube < 0) {
        for (te::GameObject* cube : cubes)
            if (cube->activeSelf())
                std::printf("  cube at (%.2f,%.2f,%.2f)\n", cube->transform().position().x,
                            cube->transform().position().y, cube->transform().position().z);
        for (const V2& h : holes) std::printf("  open hole (%.1f,%.1f)\n", h.x, h.y);
    }
    m_plan.since = now;
    m_plan.bestDist = std::numeric_limits<float>::max();
    if (debugging())
        std::printf("plan cube=%d stages=%zu cost=%.1f\n", m_plan.cube, m_plan.goals.size(), best);
    return m_plan.cube >= 0;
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
    m_plan.offset = off;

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
    if (debugging()) {
        for (size_t i = 0; i < cubes.size(); ++i) {
            if (!usable(cubes[i])) continue;
            const V2 q = flat(cubes[i]->transform().position());
            const bool edge = q.x < m_board.min.x + 0.6f || q.x > m_board.max.x - 0.6f ||
                              q.y < m_board.min.y + 0.6f || q.y > m_board.max.y - 0.6f;
            if (edge && !m_edge[i]) std::printf("PIN cube %zu at (%.1f,%.1f) mode=%s\n", i, q.x, q.y, mode);
            m_edge[i] = edge;
        }
    }
    drive(dir, thrust);
}

}  // namespace tessera
