#include <algorithm>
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
//   Board, sweep (the straight push of a cube), fits: plane geometry of the board
//   Buckets, measureClearance: the grid of cubes and the distances to holes the search looks up
//   choosePlan: the search for a push straight into a hole, over frames when it is long
//   startSearch: its snapshot; crowd, ahead, failing: the costs of a push
//   finishSearch: pushes by way of a solid cell or into a wall, and the choice
namespace tessera {

using namespace autoplay;

// Outside the grid this gives 0, which matches none of the cell kinds, so sweep() may probe past
// the edge and meets nothing there.
char AutoplayBot::Board::at(int column, int row) const {
    if (column < 0 || row < 0 || column >= width || row >= height) return 0;
    return cells[static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)];
}

te::Vector2 AutoplayBot::Board::centre(int column, int row) const {
    return origin + V2(static_cast<float>(column), static_cast<float>(row)) * cell;
}

namespace {

// The grid's search box around the strip from c + u * nearEnd to c + u * farEnd, `wide` to each side
// (a little larger, so that points on its edge are visited).
std::pair<V2, V2> stripBounds(V2 c, V2 u, float nearEnd, float farEnd, float wide) {
    const V2 side = leftOf(u);
    V2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (float b : {nearEnd, farEnd})
        for (float a : {-wide, wide}) {
            const V2 p = c + u * b + side * a;
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    return {lo - V2(0.01f), hi + V2(0.01f)};
}

// floor for the board's range of cell coordinates, without a call into the maths library.
inline int floorInt(float x) {
    const int i = static_cast<int>(x);
    return i - (x < static_cast<float>(i));
}

// The sweep of a cube along from-to, as AutoplayBot::sweep. Two shortcuts leave its answer as it
// is: with `clear` (m_clear of the board) it passes over the points of a stretch far from every
// hole at once, for no cell near them can take or count the cube; and it stops, not clear, once
// the cube has gone `reach` along the way with no open hole touched. `work` counts the points
// looked at.
AutoplayBot::Sweep sweepWithin(const AutoplayBot::Board& board, const std::vector<uint16_t>* clear,
                               const std::vector<uint16_t>* clearOpen, V2 from, V2 to, float half,
                               float reach, long& work) {
    using Board = AutoplayBot::Board;
    AutoplayBot::Sweep out;
    const float len = glm::distance(from, to);
    const int steps = std::max(1, static_cast<int>(std::ceil(len / 0.1f)));
    // A cube drops into a filled hole only once its centre is well over it; an open hole takes it
    // as soon as the two touch.
    const float fallHalf = 0.2f * board.cell;
    // The cells a point's test looks at lie within `window` cells of the cell under it.
    const int window = static_cast<int>(std::floor(half / board.cell + 1.0f));
    const V2 stepCells = (to - from) / (static_cast<float>(steps) * board.cell);
    const float stride = std::max(std::fabs(stepCells.x), std::fabs(stepCells.y));
    const float halfCells = half / board.cell;
    // The last point within `reach` of the start, give or take one: stopping one later only costs.
    const float lastNear = len > 0 ? reach / len * static_cast<float>(steps) + 1.0f : 0.0f;
    const int last =
        reach >= len || lastNear >= static_cast<float>(steps) ? steps : static_cast<int>(lastNear);
    const bool unitCells = board.cell == 1.0f;
    bool wasOver = false;
    for (int i = 0; i <= steps; ++i) {
        ++work;
        if (i > last) return out;
        const V2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        const V2 lo = unitCells ? p - board.origin : (p - board.origin) / board.cell;
        if (clear && stride > 0) {
            // Cells of holes at least `far` cells (Chebyshev) from the cell under p: the points
            // that follow within far - 1 - window cells of p see none of them either.
            const int kc = floorInt(lo.x + 0.5f), kr = floorInt(lo.y + 0.5f);
            int far;
            if (kc >= 0 && kr >= 0 && kc < board.width && kr < board.height)
                far = (*clear)[static_cast<size_t>(kr) * static_cast<size_t>(board.width) +
                               static_cast<size_t>(kc)];
            else
                far = std::max({-kc, kc - (board.width - 1), -kr, kr - (board.height - 1)});
            const float room = static_cast<float>(far - 1 - window) - 0.01f;
            if (room >= 0) {
                const int pass = static_cast<int>(std::min(room / stride, static_cast<float>(steps)));
                i += pass;
                wasOver = false;
                continue;
            }
        }
        if (clearOpen) {
            // No open hole near: only the cell under p can count the cube as over a filled hole
            // (over one means within a fifth of a cell of its centre, across and along).
            const int kc = floorInt(lo.x + 0.5f), kr = floorInt(lo.y + 0.5f);
            const bool inside = kc >= 0 && kr >= 0 && kc < board.width && kr < board.height;
            const int farOpen =
                inside ? (*clearOpen)[static_cast<size_t>(kr) * static_cast<size_t>(board.width) +
                                      static_cast<size_t>(kc)]
                       : std::max({-kc, kc - (board.width - 1), -kr, kr - (board.height - 1)});
            if (farOpen > window) {
                bool overFilled = false;
                if (inside && board.at(kc, kr) == Board::Filled) {
                    const V2 d = board.centre(kc, kr) - p;
                    overFilled = std::fabs(d.x) < 0.5f * board.cell + fallHalf - half &&
                                 std::fabs(d.y) < 0.5f * board.cell + fallHalf - half;
                }
                if (overFilled && !wasOver) ++out.filled;
                wasOver = overFilled;
                continue;
            }
        }
        const int c0 = floorInt(lo.x + 0.5f - halfCells);
        const int c1 = floorInt(lo.x + 0.5f + halfCells);
        const int r0 = floorInt(lo.y + 0.5f - halfCells);
        const int r1 = floorInt(lo.y + 0.5f + halfCells);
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

constexpr float kNoReach = std::numeric_limits<float>::max();

}  // namespace

AutoplayBot::Sweep AutoplayBot::sweep(const Board& board, V2 from, V2 to, float half) {
    long work = 0;
    return sweepWithin(board, nullptr, nullptr, from, to, half, kNoReach, work);
}

// The walls form an axis-aligned rectangle, so four corners inside mean the whole footprint is
// inside. `heading` must have unit length, or the half depth is scaled.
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

bool AutoplayBot::canGetBehind(V2 c, V2 u, V2 s) const {
    // Behind it already, or a way round has room: else the scooper only swings to and fro by the
    // wall until the plan runs out.
    return glm::dot(s - c, u) <= -(m_halfDepth + kCubeHalf) || roundBlocked(c, u, s) < 1.0f;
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

void AutoplayBot::Buckets::build(const std::vector<te::Vector3>& from, V2 lo, V2 hi, float cell) {
    size = cell;
    origin = lo;
    width = std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) / cell)));
    height = std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) / cell)));
    start.assign(static_cast<size_t>(width) * static_cast<size_t>(height) + 1, 0);
    cellOf.resize(from.size());
    // Points beyond the grid go into its edge cells; a box query clamped the same way finds them.
    for (size_t i = 0; i < from.size(); ++i) {
        const int c = std::clamp(static_cast<int>(std::floor((from[i].x - lo.x) / cell)), 0, width - 1);
        const int r = std::clamp(static_cast<int>(std::floor((from[i].z - lo.y) / cell)), 0, height - 1);
        cellOf[i] = r * width + c;
        ++start[static_cast<size_t>(cellOf[i]) + 1];
    }
    for (size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
    points.resize(from.size());
    // Each cell's offset counts up through its points, ending at the next cell's: shifted back after.
    for (size_t i = 0; i < from.size(); ++i)
        points[static_cast<size_t>(start[static_cast<size_t>(cellOf[i])]++)] = from[i];
    for (size_t k = start.size() - 1; k > 0; --k) start[k] = start[k - 1];
    start[0] = 0;
}

template <class F>
void AutoplayBot::Buckets::forEachNear(V2 lo, V2 hi, F&& f) const {
    const int c0 = std::clamp(static_cast<int>(std::floor((lo.x - origin.x) / size)), 0, width - 1);
    const int c1 = std::clamp(static_cast<int>(std::floor((hi.x - origin.x) / size)), 0, width - 1);
    const int r0 = std::clamp(static_cast<int>(std::floor((lo.y - origin.y) / size)), 0, height - 1);
    const int r1 = std::clamp(static_cast<int>(std::floor((hi.y - origin.y) / size)), 0, height - 1);
    for (int r = r0; r <= r1; ++r) {
        const size_t row = static_cast<size_t>(r) * static_cast<size_t>(width);
        for (int k = start[row + static_cast<size_t>(c0)]; k < start[row + static_cast<size_t>(c1) + 1]; ++k)
            f(points[static_cast<size_t>(k)]);
    }
}

void AutoplayBot::measureClearance() {
    measureClearance(m_clear, false);
    measureClearance(m_clearOpen, true);
}

void AutoplayBot::measureClearance(std::vector<uint16_t>& out, bool openOnly) const {
    const int w = m_board.width, h = m_board.height;
    const uint16_t none = std::numeric_limits<uint16_t>::max();
    out.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (size_t k = 0; k < out.size(); ++k) {
        const char cell = m_board.cells[k];
        out[k] = cell == Board::Open || (cell == Board::Filled && !openOnly) ? 0 : none;
    }
    // Two passes of the eight-neighbour distance transform give the Chebyshev distance exactly.
    auto relax = [&](int c, int r, int dc, int dr) {
        const int nc = c + dc, nr = r + dr;
        if (nc < 0 || nr < 0 || nc >= w || nr >= h) return;
        uint16_t& here = out[static_cast<size_t>(r) * static_cast<size_t>(w) + static_cast<size_t>(c)];
        const uint16_t there =
            out[static_cast<size_t>(nr) * static_cast<size_t>(w) + static_cast<size_t>(nc)];
        if (there != none && there + 1 < here) here = static_cast<uint16_t>(there + 1);
    };
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            relax(c, r, -1, 0);
            relax(c, r, -1, -1);
            relax(c, r, 0, -1);
            relax(c, r, 1, -1);
        }
    for (int r = h - 1; r >= 0; --r)
        for (int c = w - 1; c >= 0; --c) {
            relax(c, r, 1, 0);
            relax(c, r, 1, 1);
            relax(c, r, 0, 1);
            relax(c, r, -1, 1);
        }
}

float AutoplayBot::pushStartCost(V2 s, V2 c, V2 u, float off) const {
    const float contact = m_halfDepth + kCubeHalf;
    const V2 behind = c - u * (contact + 0.45f) - leftOf(u) * off;
    float cost = 0.5f * glm::distance(s, behind);
    // Must go round the cube, shoving others: the wider the blade, the longer the way round.
    if (glm::dot(s - c, u) > -contact) cost += 6.0f * m_halfWidth / kNormalHalfWidth;
    return cost + 0.3f * std::fabs(off);
}

bool AutoplayBot::choosePlan() {
    Level_Creator& lc = *Level_Creator::instance;
    const float now = te::Time::time();
    Search& q = m_search;
    if (q.active) {
        // A search from an earlier frame goes on only on the board it began on.
        bool same = q.level == lc.CurrentLevel && q.holes == static_cast<int>(lc.emptyCubeList.size());
        for (const Search::Candidate& k : q.candidates) same = same && k.cube.get();
        if (!same) q.active = false;
    }
    long work = 0;  // sweep steps this frame, and what else costs about as much
    if (!q.active) {
        m_plan = Plan();
        if (!WiperController::instance || !readBoard()) return false;
        startSearch(now);
        if (!q.active) return false;
        // Taking the snapshot: a few steps a cube, and the board's cells.
        work += static_cast<long>(m_cubes.size() * 4 + m_board.cells.size() / 4);
    }
    const V2 s = q.scooper;
    const std::vector<V2>& holes = m_holes;
    auto startCost = [&](V2 c, V2 u, float off) { return pushStartCost(s, c, u, off); };
    auto better = [&](float cost, int rank, int hole) {
        return cost < q.best ||
               (cost == q.best && (rank < q.bestRank || (rank == q.bestRank && hole < q.bestHole)));
    };
    if (q.viaSolid) return finishSearch(now, work);
    for (; q.next < q.ranked.size(); ++q.next, q.hole = 0) {
        const Search::Candidate& k = q.candidates[static_cast<size_t>(q.ranked[q.next])];
        // Nearest first: once no push of this cube can beat the best, none of the rest can.
        if (k.bound > q.best) break;
        if (q.hole == 0 && failing(k.cube.get())) continue;
        const V2 c = k.at;
        ++q.memoFor;
        for (; q.hole < holes.size(); ++q.hole) {
            if (work >= m_searchBudget) return false;  // on next frame
            // No hole touched further than this along the way can make the push cheap enough.
            const float reach = q.best - k.bound + 1.5f;
            const Sweep sw =
                sweepWithin(m_board, &m_clear, &m_clearOpen, c, holes[q.hole], kCubeHalf, reach, work);
            if (!sw.clear || sw.column < 0) continue;
            const V2 u = unit(sw.end - c);
            const size_t e = static_cast<size_t>(
                q.holeAt[static_cast<size_t>(sw.row) * static_cast<size_t>(m_board.width) +
                         static_cast<size_t>(sw.column)]);
            if (q.memoStamp[e] != q.memoFor) {
                q.memoStamp[e] = q.memoFor;
                work += 8;  // about what the footprint tests cost beside a sweep step
                float off = 0;
                q.memo[e] = approachOffset(c, u, off) && canGetBehind(c, u, s)
                                ? glm::distance(c, sw.end) + startCost(c, u, off)
                                : std::numeric_limits<float>::quiet_NaN();
            }
            if (std::isnan(q.memo[e])) continue;
            const int h = static_cast<int>(q.hole);
            const float partial = q.memo[e] + kFilledCost * sw.filled;
            if (!better(partial, k.rank, h)) continue;  // the crowd only adds
            const float cost = partial + crowdCost * crowd(c, u) + aheadCost * ahead(c, sw.end);
            work += 16;
            if (better(cost, k.rank, h)) {
                q.best = cost;
                q.bestRank = k.rank;
                q.bestHole = h;
                q.chosen = q.ranked[q.next];
                q.goal = sw.end;
            }
        }
    }
    return finishSearch(now, work);
}

void AutoplayBot::startSearch(float now) {
    Search& q = m_search;
    Level_Creator& lc = *Level_Creator::instance;
    q.active = false;
    q.candidates.clear();  // keeping their storage
    q.ranked.clear();
    q.next = q.hole = 0;
    q.viaSolid = false;
    q.chosen = -1;
    q.bestRank = q.bestHole = 0;
    q.scooper = flat(WiperController::instance->transform().position());
    const V2 s = q.scooper;
    gatherCubes();
    const std::vector<te::GameObject*>& cubes = m_cubes;
    std::vector<V2>& holes = m_holes;
    holes.clear();
    q.holeAt.assign(m_board.cells.size(), -1);
    for (int r = 0; r < m_board.height; ++r)
        for (int c = 0; c < m_board.width; ++c)
            if (m_board.at(c, r) == Board::Open) {
                q.holeAt[static_cast<size_t>(r) * static_cast<size_t>(m_board.width) +
                         static_cast<size_t>(c)] = static_cast<int>(holes.size());
                holes.push_back(m_board.centre(c, r));
            }
    q.memo.resize(holes.size());
    q.memoStamp.assign(holes.size(), 0);
    q.memoFor = 0;
    bool skipped = false;
    // No push of a cube costs less than half the scooper's way to within reach of its back.
    const float contact = m_halfDepth + kCubeHalf;
    const float reach = std::sqrt((contact + 0.45f) * (contact + 0.45f) + 1.15f * 1.15f) + 1e-3f;
    for (te::GameObject* cube : cubes) {
        if (!usable(cube)) continue;
        const V2 p = flat(cube->transform().position());
        if (p.x < m_board.min.x || p.x > m_board.max.x || p.y < m_board.min.y || p.y > m_board.max.y)
            continue;
        if (auto it = m_skipUntil.find(cube->serial());
            it != m_skipUntil.end() && it->second.until > now && glm::distance(it->second.at, p) < 1.5f) {
            skipped = true;
            continue;
        }
        const float bound = 0.5f * std::max(0.0f, glm::distance(s, p) - reach) * 0.999f;
        q.candidates.push_back({cube, p, bound, static_cast<int>(q.candidates.size())});
    }
    if (q.candidates.empty() && skipped && now >= m_backOffUntil) {
        // Every cube left was given up on a moment ago: waiting would not change that, try again.
        m_skipUntil.clear();
        return;
    }
    if (debugging() && (q.candidates.empty() || holes.empty())) {
        std::printf("no plan: %zu cubes usable of %zu, %zu holes open\n", q.candidates.size(), cubes.size(),
                    holes.size());
        for (size_t i = 0; i < cubes.size(); ++i)
            if (cubes[i]->activeSelf())
                std::printf("  cube %zu at (%.2f,%.2f,%.2f)\n", i, cubes[i]->transform().position().x,
                            cubes[i]->transform().position().y, cubes[i]->transform().position().z);
    }
    if (q.candidates.empty() || holes.empty()) return;
    for (size_t i = 0; i < q.candidates.size(); ++i) q.ranked.push_back(static_cast<int>(i));
    // Ties in board order, as a stable sort would keep them; std::stable_sort takes a buffer from
    // the heap on every call, and the bot's frames allocate nothing.
    std::sort(q.ranked.begin(), q.ranked.end(), [&](int a, int b) {
        const float ba = q.candidates[static_cast<size_t>(a)].bound,
                    bb = q.candidates[static_cast<size_t>(b)].bound;
        return ba < bb || (ba == bb && a < b);
    });
    // The cubes the crowd and ahead costs count, bucketed over the field.
    std::vector<te::Vector3>& others = m_piled;
    others.clear();
    for (te::GameObject* cube : cubes)
        if (usable(cube)) others.push_back(cube->transform().position());
    const V2 lo = m_board.min - V2(2.0f), hi = m_board.max + V2(2.0f);
    m_othersGrid.build(others, lo, hi, m_board.cell);
    others.clear();
    for (te::GameObject* cube : cubes) {
        if (!cube->activeSelf()) continue;
        auto* bc = cube->getComponent<te::BoxCollider>();
        const te::Vector3 p = cube->transform().position();
        if (bc && bc->enabled() && p.y > 0.6f) others.push_back(p);
    }
    m_piledGrid.build(others, lo, hi, m_board.cell);
    measureClearance();
    q.level = lc.CurrentLevel;
    q.holes = static_cast<int>(lc.emptyCubeList.size());
    q.best = std::numeric_limits<float>::max();
    q.active = true;
}

float AutoplayBot::crowd(V2 c, V2 u) const {
    const V2 side = leftOf(u);
    const float backFrom = 0.3f, backTo = m_halfWidth + 2.0f, wide = m_halfWidth + 0.5f;
    const auto [lo, hi] = stripBounds(c, u, -backFrom, -backTo, wide);
    int n = 0;
    m_othersGrid.forEachNear(lo, hi, [&](const te::Vector3& q3) {
        const V2 q = flat(q3);
        const float back = glm::dot(c - q, u), across = std::fabs(glm::dot(q - c, side));
        if (back > backFrom && back < backTo && across < wide) ++n;
    });
    return static_cast<float>(n);
}

float AutoplayBot::ahead(V2 c, V2 end) const {
    const V2 u = unit(end - c);
    const float len = glm::distance(c, end);
    const V2 side = leftOf(u);
    const float from = 0.6f, to = len + 0.3f, wide = m_halfWidth + 0.3f;
    const auto [lo, hi] = stripBounds(c, u, from, to, wide);
    float n = 0;
    m_piledGrid.forEachNear(lo, hi, [&](const te::Vector3& q3) {
        const V2 q = flat(q3);
        const float along = glm::dot(q - c, u), across = std::fabs(glm::dot(q - c, side));
        if (along > from && along < to && across < wide) n += q3.y > 1.4f ? 3.0f : 1.0f;
    });
    return n;
}

bool AutoplayBot::failing(const te::GameObject* cube) const {
    auto it = m_failures.find(cube->serial());
    return it != m_failures.end() && it->second.count >= 2 &&
           glm::distance(it->second.at, flat(cube->transform().position())) < 1.5f;
}

bool AutoplayBot::finishSearch(float now, long& work) {
    Search& q = m_search;
    const V2 s = q.scooper;
    const std::vector<V2>& holes = m_holes;
    auto cubeAt = [&](int i) {
        return flat(q.candidates[static_cast<size_t>(i)].cube.get()->transform().position());
    };
    auto startCost = [&](V2 c, V2 u, float off) { return pushStartCost(s, c, u, off); };
    float& best = q.best;
    int& chosen = q.chosen;  // index into q.candidates
    auto choose = [&](int i, V2 first, V2 second, size_t count, bool intoWall = false) {
        chosen = i;
        m_plan.goals = {first, second};
        m_plan.goalCount = count;
        m_plan.intoWall = intoWall;
    };
    std::vector<int>& candidates = m_candidates;
    if (!q.viaSolid) {
        if (chosen >= 0) choose(chosen, q.goal, q.goal, 1);
        candidates.clear();
        for (size_t i = 0; i < q.candidates.size(); ++i) candidates.push_back(static_cast<int>(i));
        if (chosen < 0) {
            // No straight push: move a nearby cube to a solid cell first, then on to a hole.
            std::sort(candidates.begin(), candidates.end(), [&](int a, int b) {
                return glm::distance(s, cubeAt(a)) < glm::distance(s, cubeAt(b));
            });
            if (candidates.size() > 10) candidates.resize(10);
            q.viaSolid = true;
            q.next = 0;
            q.hole = 0;  // here: the cell of the board
        } else {
            q.next = candidates.size();
        }
    }
    const size_t cells = static_cast<size_t>(m_board.width) * static_cast<size_t>(m_board.height);
    for (; q.next < candidates.size(); ++q.next, q.hole = 0) {
        const int i = candidates[q.next];
        const V2 c = cubeAt(i);
        for (; q.hole < cells; ++q.hole) {
            if (work >= m_searchBudget) {
                q.active = true;  // on next frame
                return false;
            }
            const int r = static_cast<int>(q.hole / static_cast<size_t>(m_board.width));
            const int col = static_cast<int>(q.hole % static_cast<size_t>(m_board.width));
            if (m_board.at(col, r) != Board::Solid) continue;
            const V2 wp = m_board.centre(col, r);
            if (glm::distance(c, wp) < 0.8f) continue;
            if (glm::distance(c, wp) + 2.0f >= best) continue;  // the lead alone costs more
            const Sweep first =
                sweepWithin(m_board, &m_clear, &m_clearOpen, c, wp, kCubeHalf, kNoReach, work);
            if (!first.clear || first.column >= 0 || first.filled > 0) continue;
            const V2 u1 = unit(wp - c);
            float off1 = 0;
            work += 8;
            if (!approachOffset(c, u1, off1) || !canGetBehind(c, u1, s)) continue;
            const float lead = glm::distance(c, wp) + startCost(c, u1, off1) + 2.0f;
            if (lead >= best) continue;
            for (const V2& h : holes) {
                const float tail = glm::distance(wp, h);
                if (lead + tail >= best) continue;
                const Sweep second =
                    sweepWithin(m_board, &m_clear, &m_clearOpen, wp, h, kCubeHalf, kNoReach, work);
                if (!second.clear || second.column < 0) continue;
                float off2 = 0;
                if (!approachOffset(wp, unit(second.end - wp), off2)) continue;
                best = lead + glm::distance(wp, second.end) + 1.5f + kFilledCost * second.filled;
                choose(i, wp, second.end, 2);
            }
        }
    }
    q.active = false;
    // A cube no hole can be reached from (the scooper cannot get behind it) goes into the nearest
    // wall it can be pushed against, which sends it back into the open field.
    std::vector<int>& toWall = m_toWall;
    toWall.clear();
    for (int i : candidates)
        if (chosen < 0 || failing(q.candidates[static_cast<size_t>(i)].cube.get())) toWall.push_back(i);
    for (int i : toWall) {
        const V2 c = cubeAt(i);
        const V2 lo = m_board.min + V2(kCubeHalf), hi = m_board.max - V2(kCubeHalf);
        const V2 walls[] = {{lo.x, c.y}, {hi.x, c.y}, {c.x, lo.y}, {c.x, hi.y}};
        for (const V2& k : walls) {
            if (glm::distance(c, k) < 0.5f) continue;  // at that wall already: it comes back by itself
            const Sweep sw = sweepWithin(m_board, &m_clear, &m_clearOpen, c, k, kCubeHalf, kNoReach, work);
            if (!sw.clear) continue;
            const V2 u = unit(sw.end - c);
            float off = 0;
            if (!approachOffset(c, u, off) || !canGetBehind(c, u, s)) continue;
            const float cost = glm::distance(c, sw.end) + startCost(c, u, off) + kFilledCost * sw.filled +
                               crowdCost * crowd(c, u) + kWallCost;
            if (cost < best) {
                best = cost;
                choose(i, sw.end, sw.end, 1, true);
            }
        }
    }
    if (debugging() && chosen < 0) {
        for (te::GameObject* cube : m_cubes)
            if (cube->activeSelf())
                std::printf("  cube at (%.2f,%.2f,%.2f)\n", cube->transform().position().x,
                            cube->transform().position().y, cube->transform().position().z);
        for (const V2& h : holes) std::printf("  open hole (%.1f,%.1f)\n", h.x, h.y);
    }
    m_plan.since = now;
    m_plan.bestDist = std::numeric_limits<float>::max();
    if (debugging()) std::printf("plan cube=%d stages=%zu cost=%.1f\n", chosen, m_plan.goalCount, best);
    if (chosen < 0) return false;
    m_plan.cube = q.candidates[static_cast<size_t>(chosen)].cube;
    return true;
}

}  // namespace tessera
