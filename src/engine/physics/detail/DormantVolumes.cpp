/*
 * Finds which sleeping trigger volumes a query box meets, without Bullet. Adding and removing only
 * edit the list; rebuild then closes the holes, measures new boxes and lays out the grid that
 * collect reads. A volume added since the last rebuild is not found until the next one. Places
 * from collect are list indices, so a rebuild invalidates them.
 */
#include "engine/physics/detail/DormantVolumes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/ShapeCache.h"

namespace te::detail {

void DormantVolumes::add(PhysicsBody& b) {
    b.dormant = true;
    b.dormantSlot = static_cast<uint32_t>(m_volumes.size());
    m_volumes.push_back({&b, btVector3(0, 0, 0), btVector3(0, 0, 0), false});
    ++m_live;
    m_dirty = true;
}

void DormantVolumes::remove(PhysicsBody& b) {
    // The entry stays as a hole, so the indices held by the grid and by other records remain
    // right.
    m_volumes[b.dormantSlot].body = nullptr;
    b.dormant = false;
    if (--m_live == 0) {
        m_volumes.clear();
        m_items.clear();
        m_start.clear();
        m_nx = m_nz = 0;
        m_dirty = false;
    }
}

bool DormantVolumes::measure(Volume& v) {
    const PhysicsBody& b = *v.body;
    const Quaternion r = b.transform->rotation();
    const glm::mat3 m = glm::mat3_cast(r);
    const Vector3 scale = b.transform->lossyScale();
    const Vector3 half =
        glm::max(glm::abs(b.collider->localHalfExtents() * scale), Vector3(ShapeCache::kMinHalfExtent));
    // Sums the absolute rotated half axes: half extents (2, 1, 1) turned 90° about y give (1, 1,
    // 2).
    const Vector3 worldHalf = glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
    const Vector3 c = b.transform->position() + r * (b.collider->localCenter() * scale);
    // One NaN or infinity makes the whole sum non-finite, so a single test covers all six values.
    if (!std::isfinite(c.x + c.y + c.z + worldHalf.x + worldHalf.y + worldHalf.z)) return false;
    v.min = toBt(c - worldHalf);
    v.max = toBt(c + worldHalf);
    v.measured = true;
    return true;
}

int DormantVolumes::cellIndex(float v, float origin, int n) const {
    const float f = (v - origin) / m_cell;
    if (!(f > 0)) return 0;
    // Clamped before the cast, since converting an out-of-range float to int is undefined. With
    // origin 0, cell 2 and n 4, 5 gives cell 2 and 9 gives cell 3.
    return f >= static_cast<float>(n - 1) ? n - 1 : static_cast<int>(f);
}

void DormantVolumes::rebuild(std::vector<PhysicsBody*>& unmeasured) {
    m_dirty = false;
    size_t n = 0;
    for (Volume& v : m_volumes)
        if (v.body) {
            if (!v.measured && !measure(v)) {
                // Done by hand because remove() would clear m_volumes in the middle of this loop
                // when the last live volume left.
                v.body->dormant = false;
                --m_live;
                unmeasured.push_back(v.body);
                continue;
            }
            v.body->dormantSlot = static_cast<uint32_t>(n);
            // n never passes the entry being read, so compacting in place overwrites nothing still
            // needed.
            m_volumes[n++] = v;
        }
    m_volumes.resize(n);
    if (n == 0) {
        m_live = 0;
        return;
    }
    buildGrid();
}

void DormantVolumes::buildGrid() {
    float x0 = m_volumes[0].min.x(), x1 = m_volumes[0].max.x();
    float z0 = m_volumes[0].min.z(), z1 = m_volumes[0].max.z();
    float biggest = 0;
    for (const Volume& v : m_volumes) {
        x0 = std::min(x0, v.min.x());
        x1 = std::max(x1, v.max.x());
        z0 = std::min(z0, v.min.z());
        z1 = std::max(z1, v.max.z());
        biggest = std::max(biggest, std::max(v.max.x() - v.min.x(), v.max.z() - v.min.z()));
    }
    constexpr int kMaxCells = 1024;  // per axis
    // A cell is no smaller than the widest box, so each box touches few cells. A span of 5000 with
    // boxes of 1 gives cells of about 4.88; the last term keeps the divisor above zero.
    m_cell = std::max({biggest, (x1 - x0) / kMaxCells, (z1 - z0) / kMaxCells, 1e-3f});
    m_x = x0;
    m_z = z0;
    m_nx = cellIndex(x1, x0, kMaxCells) + 1;
    m_nz = cellIndex(z1, z0, kMaxCells) + 1;
    m_start.assign(static_cast<size_t>(m_nx) * m_nz + 1, 0);
    auto forCells = [&](const btVector3& mn, const btVector3& mx, auto&& f) {
        const int ix0 = cellIndex(mn.x(), m_x, m_nx), ix1 = cellIndex(mx.x(), m_x, m_nx);
        const int iz0 = cellIndex(mn.z(), m_z, m_nz), iz1 = cellIndex(mx.z(), m_z, m_nz);
        for (int iz = iz0; iz <= iz1; ++iz)
            for (int ix = ix0; ix <= ix1; ++ix) f(static_cast<size_t>(iz) * m_nx + ix);
    };
    // Counts go one place up so that the running sum yields start offsets: counts 2, 0, 1 become
    // 0, 2, 2, 3, and cell 2 holds item 2 alone.
    for (const Volume& v : m_volumes) forCells(v.min, v.max, [&](size_t c) { ++m_start[c + 1]; });
    for (size_t c = 1; c < m_start.size(); ++c) m_start[c] += m_start[c - 1];
    m_items.resize(m_start.back());
    std::vector<uint32_t> fill(m_start.begin(), m_start.end() - 1);
    for (size_t i = 0; i < m_volumes.size(); ++i)
        forCells(m_volumes[i].min, m_volumes[i].max,
                 [&](size_t c) { m_items[fill[c]++] = static_cast<uint32_t>(i); });
}

void DormantVolumes::collect(const btVector3& mn, const btVector3& mx, std::vector<uint32_t>& out) const {
    // cellIndex clamps, so without this a query far outside would scan the edge cells for nothing.
    if (mx.x() < m_x || mx.z() < m_z || mn.x() > m_x + m_cell * m_nx || mn.z() > m_z + m_cell * m_nz) return;
    const int ix0 = cellIndex(mn.x(), m_x, m_nx), ix1 = cellIndex(mx.x(), m_x, m_nx);
    const int iz0 = cellIndex(mn.z(), m_z, m_nz), iz1 = cellIndex(mx.z(), m_z, m_nz);
    for (int iz = iz0; iz <= iz1; ++iz)
        for (int ix = ix0; ix <= ix1; ++ix) {
            const size_t c = static_cast<size_t>(iz) * m_nx + ix;
            for (uint32_t k = m_start[c]; k < m_start[c + 1]; ++k) {
                const Volume& v = m_volumes[m_items[k]];
                // Skips volumes removed since the rebuild, and tests y, which the grid ignores. A
                // box lying in two visited cells is appended twice.
                if (v.body && v.min.x() <= mx.x() && v.max.x() >= mn.x() && v.min.y() <= mx.y() &&
                    v.max.y() >= mn.y() && v.min.z() <= mx.z() && v.max.z() >= mn.z())
                    out.push_back(m_items[k]);
            }
        }
}

}  // namespace te::detail
