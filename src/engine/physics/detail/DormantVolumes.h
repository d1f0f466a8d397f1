#pragma once
// Kinematic trigger volumes kept out of Bullet until a dynamic body comes near. Private to the physics
// module.
#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace te {
struct PhysicsBody;
}  // namespace te

namespace te::detail {

/// Dormant volumes: world boxes in a list (a gone one leaves a hole until the next rebuild), found
/// through a grid over x and z whose cells are at least as large as the largest box, rebuilt when
/// volumes are added. A volume's box is measured once, at the rebuild after it joined.
class DormantVolumes {
public:
    /// Adds a record (marks it dormant); its box is measured at the next rebuild.
    void add(PhysicsBody& b);
    /// Takes a dormant record out (it is no longer dormant).
    void remove(PhysicsBody& b);
    /// True when no volume is dormant.
    bool empty() const { return m_live == 0; }
    /// True when volumes joined since the last rebuild.
    bool dirty() const { return m_dirty; }
    /// Drops the holes of gone volumes (keeping the order of the others, the order they wake in),
    /// measures the new boxes and rebuilds the grid. Volumes whose box is nowhere (not finite) leave,
    /// no longer dormant, into unmeasured: they need a Bullet object at once.
    void rebuild(std::vector<PhysicsBody*>& unmeasured);
    /// Appends the places of the dormant volumes whose box meets [mn, mx] (repeats possible).
    void collect(const btVector3& mn, const btVector3& mx, std::vector<uint32_t>& out) const;
    /// The record at a place collect() gave.
    PhysicsBody& at(uint32_t place) const { return *m_volumes[place].body; }

private:
    struct Volume {
        PhysicsBody* body;
        btVector3 min, max;  // world box, once measured
        bool measured;
    };

    static bool measure(Volume& v);
    // The cell of coordinate v along an axis of the grid, clamped to it (NaN to the first).
    int cellIndex(float v, float origin, int n) const;
    void buildGrid();

    std::vector<Volume> m_volumes;
    size_t m_live = 0;
    bool m_dirty = false;
    float m_x = 0, m_z = 0, m_cell = 1;
    int m_nx = 0, m_nz = 0;
    std::vector<uint32_t> m_start, m_items;  // cell c holds m_items[m_start[c] .. m_start[c+1])
};

}  // namespace te::detail
