#pragma once
// Builds one vertex-coloured mesh from simple parts (boxes, cylinders, cones, spheres, ramps), for
// the vehicle body models. Model frame: x to the right, y up, z forward (the pushing face looks
// along +z); lengths in world units.
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Types.h"

namespace te {
class Mesh;
}

namespace tessera {

class VehicleMesh {
public:
    enum class Axis { X, Y, Z };

    /// A box of `size` centred at `c`, turned by Euler angles `rot` (degrees) about its centre.
    VehicleMesh& box(te::Vector3 c, te::Vector3 size, te::Color col, te::Vector3 rot = {0, 0, 0});
    /// A cylinder along `axis`, with caps; `r2` < 0 means the same radius at both ends (a cone or
    /// a frustum otherwise: r1 at the negative end, r2 at the positive end).
    VehicleMesh& cylinder(te::Vector3 c, float r1, float length, Axis axis, te::Color col, int segments = 14,
                          float r2 = -1, te::Vector3 rot = {0, 0, 0});
    /// A low-poly sphere (or ellipsoid with `scale`).
    VehicleMesh& sphere(te::Vector3 c, float r, te::Color col, te::Vector3 scale = {1, 1, 1}, int rings = 6,
                        int segments = 10);
    /// A ramp: full height at the back (−z), an edge at the front (+z).
    VehicleMesh& ramp(te::Vector3 c, te::Vector3 size, te::Color col, te::Vector3 rot = {0, 0, 0});

    /// Scales every part so far uniformly (never up) and moves it so that it fits the box lo … hi:
    /// centred across, standing on lo.y, its front at hi.z.
    void fit(te::Vector3 lo, te::Vector3 hi);

    /// The mesh of every part so far.
    std::shared_ptr<te::Mesh> build() const;

    /// Bounds of every vertex so far (for tests of the fit).
    te::Vector3 min() const;
    te::Vector3 max() const;
    size_t vertexCount() const { return m_v.size(); }

private:
    // Adds a triangle facing `outward` (fixes the winding to the renderer's convention).
    void tri(uint32_t a, uint32_t b, uint32_t c, te::Vector3 outward);
    uint32_t vert(te::Vector3 p, te::Vector3 n, te::Color col);

    std::vector<te::Vector3> m_v, m_n;
    std::vector<te::Color> m_c;
    std::vector<uint32_t> m_t;
};

}  // namespace tessera
