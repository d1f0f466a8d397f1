#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <limits>

#include "app/bot/AutoplayBot.h"
#include "app/bot/AutoplayGeometry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CompoundCollider.h"
#include "level/Cell.h"
#include "level/Level_Creator.h"
#include "level/WiperController.h"

// The bot's reading of the board and its choice of what to push where.
namespace tessera {

using namespace autoplay;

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

void AutoplayBot::gatherCubes() {
    looseCubes(*Level_Creator::instance, m_cubes);
}

bool AutoplayBot::readBoard() {
    Level_Creator& lc = *Level_Creator::instance;
    Board& b = m_nextBoard;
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
    std::swap(m_board, m_nextBoard);
    if (WiperController* w = WiperController::instance) {
        const te::Vector3 s = w->transform().localScale();
        m_halfWidth = std::fabs(s.x) * 0.5f;
        m_halfDepth = std::fabs(s.y) * 0.5f;
        // A cube rides the face between the blade's lips, if it has any: they stand forward of it.
        m_faceHalf = m_halfWidth - 0.35f;
        if (const auto* cc = w->getComponent<te::CompoundCollider>()) {
            const te::CompoundCollider::Box& blade = cc->boxes().front();
            const float face = blade.center.y - blade.size.y * 0.5f;
            for (const te::CompoundCollider::Box& b : cc->boxes())
                if (b.center.y + b.size.y * 0.5f <= face + 1e-4f)
                    m_faceHalf = std::min(
                        m_faceHalf, (std::fabs(b.center.x) - b.size.x * 0.5f) * std::fabs(s.x) - kCubeHalf);
        }
    }
    return true;
}

bool AutoplayBot::approachOffset(V2 c, V2 u, float& offset) const {
    const float contact = m_halfDepth + kCubeHalf;
    const V2 side = leftOf(u);
    // Out from the middle of the face, as far as a cube may sit on it (the booster's blade is twice
    // as wide).
    for (int k = 0; 0.3f * static_cast<float>((k + 1) / 2) <= m_faceHalf + 1e-4f; ++k) {
        const float off = 0.3f * static_cast<float>((k + 1) / 2) * (k % 2 ? 1.0f : -1.0f);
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
    looseCubes(lc, m_cubes);
    const std::vector<te::GameObject*>& cubes = m_cubes;
    std::vector<V2>& holes = m_holes;
    holes.clear();
    for (int r = 0; r < m_board.height; ++r)
        for (int c = 0; c < m_board.width; ++c)
            if (m_board.at(c, r) == Board::Open) holes.push_back(m_board.centre(c, r));
    std::vector<int>& candidates = m_candidates;
    candidates.clear();
    bool skipped = false;
    for (size_t i = 0; i < cubes.size(); ++i) {
        if (!usable(cubes[i])) continue;
        const V2 p = flat(cubes[i]->transform().position());
        if (p.x < m_board.min.x || p.x > m_board.max.x || p.y < m_board.min.y || p.y > m_board.max.y)
            continue;
        candidates.push_back(static_cast<int>(i));
        if (auto it = m_skipUntil.find(cubes[i]->serial());
            it != m_skipUntil.end() && it->second.until > now && glm::distance(it->second.at, p) < 1.5f) {
            candidates.pop_back();
            skipped = true;
        }
    }
    if (candidates.empty() && skipped && now >= m_backOffUntil) {
        // Every cube left was given up on a moment ago: waiting would not change that, try again.
        m_skipUntil.clear();
        return false;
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
        // Must go round the cube, shoving others: the wider the blade, the longer the way round.
        if (glm::dot(s - c, u) > -contact) cost += 6.0f * m_halfWidth / kNormalHalfWidth;
        return cost + 0.3f * std::fabs(off);
    };
    // Cubes where the scooper must go to get behind the cube at c: it would shove them, often
    // against a wall, where they can only slide along it.
    std::vector<V2>& others = m_others;
    others.clear();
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
    // Cubes in the band the scooper sweeps on the way from c to the hole: it shoves them along, and
    // a pile or a tower of the heap stops the push; a cube on top of another weighs more.
    std::vector<te::Vector3>& piled = m_piled;
    piled.clear();
    for (te::GameObject* cube : cubes) {
        if (!cube->activeSelf()) continue;
        auto* bc = cube->getComponent<te::BoxCollider>();
        const te::Vector3 p = cube->transform().position();
        if (bc && bc->enabled() && p.y > 0.6f) piled.push_back(p);
    }
    auto ahead = [&](V2 c, V2 end) {
        const V2 u = unit(end - c);
        const float len = glm::distance(c, end);
        float n = 0;
        for (const te::Vector3& q3 : piled) {
            const V2 q = flat(q3);
            const float along = glm::dot(q - c, u), across = std::fabs(glm::dot(q - c, leftOf(u)));
            if (along > 0.6f && along < len + 0.3f && across < m_halfWidth + 0.3f)
                n += q3.y > 1.4f ? 3.0f : 1.0f;
        }
        return n;
    };
    float best = std::numeric_limits<float>::max();
    int chosen = -1;  // index into cubes
    auto choose = [&](int i, V2 first, V2 second, size_t count, bool intoWall = false) {
        chosen = i;
        m_plan.goals = {first, second};
        m_plan.goalCount = count;
        m_plan.intoWall = intoWall;
    };
    // A cube whose pushes keep failing goes into a wall instead, to come back somewhere better.
    auto failing = [&](int i) {
        const te::GameObject* cube = cubes[static_cast<size_t>(i)];
        auto it = m_failures.find(cube->serial());
        return it != m_failures.end() && it->second.count >= 2 &&
               glm::distance(it->second.at, flat(cube->transform().position())) < 1.5f;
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
                               crowdCost * crowd(c, u) + aheadCost * ahead(c, sw.end);
            if (cost < best) {
                best = cost;
                choose(i, sw.end, sw.end, 1);
            }
        }
    }
    if (chosen < 0) {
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
                        choose(i, wp, second.end, 2);
                    }
                }
        }
    }
    // A cube no hole can be reached from (the scooper cannot get behind it) goes into the nearest
    // wall it can be pushed against, which sends it back into the open field.
    std::vector<int>& toWall = m_toWall;
    toWall.clear();
    for (int i : candidates)
        if (chosen < 0 || failing(i)) toWall.push_back(i);
    for (int i : toWall) {
        const V2 c = flat(cubes[static_cast<size_t>(i)]->transform().position());
        const V2 lo = m_board.min + V2(kCubeHalf), hi = m_board.max - V2(kCubeHalf);
        const V2 walls[] = {{lo.x, c.y}, {hi.x, c.y}, {c.x, lo.y}, {c.x, hi.y}};
        for (const V2& k : walls) {
            if (glm::distance(c, k) < 0.5f) continue;  // at that wall already: it comes back by itself
            const Sweep sw = sweep(m_board, c, k, kCubeHalf);
            if (!sw.clear) continue;
            const V2 u = unit(sw.end - c);
            float off = 0;
            if (!approachOffset(c, u, off)) continue;
            const float cost = glm::distance(c, sw.end) + startCost(c, u, off) + kFilledCost * sw.filled +
                               crowdCost * crowd(c, u) + kWallCost;
            if (cost < best) {
                best = cost;
                choose(i, sw.end, sw.end, 1, true);
            }
        }
    }
    if (debugging() && chosen < 0) {
        for (te::GameObject* cube : cubes)
            if (cube->activeSelf())
                std::printf("  cube at (%.2f,%.2f,%.2f)\n", cube->transform().position().x,
                            cube->transform().position().y, cube->transform().position().z);
        for (const V2& h : holes) std::printf("  open hole (%.1f,%.1f)\n", h.x, h.y);
    }
    m_plan.since = now;
    m_plan.bestDist = std::numeric_limits<float>::max();
    if (debugging()) std::printf("plan cube=%d stages=%zu cost=%.1f\n", chosen, m_plan.goalCount, best);
    if (chosen < 0) return false;
    m_plan.cube = cubes[static_cast<size_t>(chosen)];
    return true;
}

}  // namespace tessera
