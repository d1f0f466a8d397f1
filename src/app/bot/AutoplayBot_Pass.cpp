#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>

#include "app/bot/AutoplayBot.h"
#include "app/bot/AutoplayGeometry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "level/WiperController.h"

// Straight passes of a wide blade. Going round one cube to get behind it is what a wide blade does
// worst: the walls leave it little room and its ends shove the cube it is heading for. Driven
// straight on from where it stands, it carries every cube across its face, and each drops into
// the first open hole its lane meets.
namespace tessera {

using namespace autoplay;

namespace {
constexpr int kPassHeadings = 16;
// Beyond this many loose cubes the sweeps of every lane cost more than a frame should spend; the
// plans of one cube at a time are left to do the work.
constexpr size_t kPassMostCubes = 64;
}  // namespace

bool AutoplayBot::choosePass(float now) {
    m_nextPassAt = now + 0.4f;
    if (m_halfWidth < passWidth * kNormalHalfWidth || !readBoard()) return false;
    gatherCubes();
    if (m_cubes.size() > kPassMostCubes) return false;
    const te::Transform& t = WiperController::instance->transform();
    const V2 s = flat(t.position());
    const te::Vector3 up = t.up();
    const V2 hd = unit(V2(-up.x, -up.z));
    const float contact = m_halfDepth + kCubeHalf;
    float bestCost = passCostPerFill;
    bool found = false;
    for (int k = 0; k < kPassHeadings; ++k) {
        const float a = 2.0f * 3.14159265f * static_cast<float>(k) / kPassHeadings;
        const V2 u(std::cos(a), std::sin(a)), side = leftOf(u);
        // Turned to it here, the blade must fit; it goes on as far as it fits.
        if (!fits(m_board, s, u, m_halfWidth, m_halfDepth)) continue;
        float reach = 0;
        while (reach < 40 && fits(m_board, s + u * (reach + 0.5f), u, m_halfWidth, m_halfDepth))
            reach += 0.5f;
        if (reach < 1) continue;
        m_passHits.clear();
        for (te::GameObject* cube : m_cubes) {
            if (!usable(cube)) continue;
            const V2 c = flat(cube->transform().position());
            const float along = glm::dot(c - s, u), lat = glm::dot(c - s, side);
            if (along < contact - 0.2f || along > reach + contact || std::fabs(lat) > m_faceHalf) continue;
            const Sweep sw = sweep(m_board, c, s + u * (reach + contact) + side * lat, kCubeHalf);
            if (sw.column < 0) continue;
            const float holeAlong = glm::dot(sw.end - s, u);
            bool taken = false;  // a lane's hole takes one cube; the next one goes on past it
            for (const PassHit& h : m_passHits) taken = taken || (h.column == sw.column && h.row == sw.row);
            if (!taken) m_passHits.push_back({sw.column, sw.row, holeAlong});
        }
        if (m_passHits.empty()) continue;
        float last = 0;
        for (const PassHit& h : m_passHits) last = std::max(last, h.along);
        const float length = std::clamp(last - contact + 0.4f, 0.5f, reach);
        const float turn = std::acos(std::clamp(glm::dot(hd, u), -1.0f, 1.0f));
        const float cost = (length + passTurnCost * turn + 1.0f) / static_cast<float>(m_passHits.size());
        if (cost < bestCost) {
            bestCost = cost;
            found = true;
            m_pass.u = u;
            m_pass.length = length;
        }
    }
    if (!found) return false;
    m_pass.active = true;
    m_pass.from = s;
    m_pass.since = now;
    m_pass.movedAt = now + 0.6f;  // time to turn to it
    m_pass.best = 0;
    if (debugging())
        std::printf("pass u=(%.2f,%.2f) length=%.1f cost=%.1f\n", m_pass.u.x, m_pass.u.y, m_pass.length,
                    bestCost);
    return true;
}

bool AutoplayBot::drivePass(float now) {
    Pass& p = m_pass;
    const te::Transform& t = WiperController::instance->transform();
    const V2 s = flat(t.position());
    const te::Vector3 up = t.up();
    const V2 hd = unit(V2(-up.x, -up.z));
    const V2 side = leftOf(p.u);
    const float done = glm::dot(s - p.from, p.u);
    if (done > p.best + 0.2f) {
        p.best = done;
        p.movedAt = std::max(p.movedAt, now);
    }
    // There, or held up (a cube wedged against a wall): the pass is over, plan afresh.
    if (done >= p.length || now - p.movedAt > 1.0f || now - p.since > p.length + 3.0f) {
        p.active = false;
        m_nextPassAt = now;
        return false;
    }
    // Straight on along its line: a knock sideways is steered back.
    const float off = glm::dot(s - p.from, side);
    const V2 dir = unit(p.u - side * (off * 0.6f));
    const float thrust = glm::dot(hd, p.u) < 0.9f ? turnThrust : pushThrust * 1.2f;
    if (debugging())
        std::printf("t=%.2f pass done=%.2f/%.2f off=%.2f s=(%.1f,%.1f)\n", now, done, p.length, off, s.x,
                    s.y);
    drive(dir, thrust);
    return true;
}

}  // namespace tessera
