/*
 * Collects simple solids into shared vertex and index arrays, then shrinks and places the whole
 * and turns it into a te::Mesh. Each shape method works out its points around the part's centre,
 * stores them through vert and joins the returned indices through tri, which settles the winding
 * from an outward direction. The shape methods return the builder, so calls can be chained. fit
 * rewrites the positions stored so far, so it belongs after the last part and before build.
 */
#include "app/scene/VehicleMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Rotation.h"
#include "engine/render/Mesh.h"

namespace tessera {

namespace {
using te::Vector3;
constexpr float kPi = 3.14159265358979f;

// Puts one coordinate along the chosen axis and the other two across it, so cylinder needs only
// one version of its maths. For Y, (5, 1, 2) becomes (1, 5, 2).
Vector3 alongAxis(VehicleMesh::Axis a, float along, float u, float v) {
    switch (a) {
        case VehicleMesh::Axis::X: return {along, u, v};
        case VehicleMesh::Axis::Y: return {u, along, v};
        default: return {u, v, along};
    }
}
}  // namespace

// The three arrays grow together, so one index names a vertex's position, normal and colour. tri
// reads positions by these indices, so vertices must be added first.
uint32_t VehicleMesh::vert(Vector3 p, Vector3 n, te::Color col) {
    m_v.push_back(p);
    m_n.push_back(n);
    m_c.push_back(col);
    return static_cast<uint32_t>(m_v.size() - 1);
}

void VehicleMesh::tri(uint32_t a, uint32_t b, uint32_t c, Vector3 outward) {
    // The renderer's front faces turn clockwise seen from outside (its frame is mirrored).
    const Vector3 n = glm::cross(m_v[b] - m_v[a], m_v[c] - m_v[a]);
    // A positive dot product means the corners run the wrong way round for the renderer. With a
    // (0,0,0), b (1,0,0), c (0,1,0) and outward +z, the cross product is (0,0,1), so the order
    // becomes a, c, b.
    if (glm::dot(n, outward) > 0) std::swap(b, c);
    m_t.insert(m_t.end(), {a, b, c});
}

VehicleMesh& VehicleMesh::box(Vector3 c, Vector3 size, te::Color col, Vector3 rot) {
    const te::Quaternion q = te::Rotation::Euler(rot);
    const Vector3 h = size * 0.5f;
    const Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vector3& fn : normals) {
        // Two axes across the face.
        const Vector3 u = std::fabs(fn.x) > 0 ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
        const Vector3 w = glm::cross(fn, u);
        Vector3 corners[4];
        const float su[4] = {-1, 1, 1, -1}, sw[4] = {-1, -1, 1, 1};
        // The product with h is per component: size (2, 4, 6) gives h (1, 2, 3), so the +x face
        // gets corners (1, ±2, ±3).
        for (int k = 0; k < 4; ++k) corners[k] = (fn + u * su[k] + w * sw[k]) * h;
        const Vector3 n = q * fn;
        uint32_t id[4];
        // Faces don't share corners: a box has 24 vertices rather than 8, so that each face keeps
        // its own flat normal.
        for (int k = 0; k < 4; ++k) id[k] = vert(c + q * corners[k], n, col);
        tri(id[0], id[1], id[2], n);
        tri(id[0], id[2], id[3], n);
    }
    return *this;
}

VehicleMesh& VehicleMesh::cylinder(Vector3 c, float r1, float length, Axis axis, te::Color col, int segments,
                                   float r2, Vector3 rot) {
    if (r2 < 0) r2 = r1;
    const te::Quaternion q = te::Rotation::Euler(rot);
    const float h = length * 0.5f;
    // Tilts the side normals towards the narrower end. With r1 = 1, r2 = 0 and length 1 the slope
    // is 1, a normal leaning 45 degrees to the positive end; equal radii give 0. The lower bound
    // on length avoids a division by zero.
    const float slope = (r1 - r2) / std::max(length, 1e-4f);
    auto P = [&](float along, float ang, float r) {
        return c + q * alongAxis(axis, along, std::cos(ang) * r, std::sin(ang) * r);
    };
    auto N = [&](float ang) {
        return glm::normalize(q * alongAxis(axis, slope, std::cos(ang), std::sin(ang)));
    };
    const Vector3 axisDir = q * alongAxis(axis, 1, 0, 0);
    const Vector3 centre0 = c - axisDir * h, centre1 = c + axisDir * h;
    for (int s = 0; s < segments; ++s) {
        const float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
        const uint32_t b0 = vert(P(-h, a0, r1), N(a0), col), b1 = vert(P(-h, a1, r1), N(a1), col);
        const uint32_t t0 = vert(P(h, a0, r2), N(a0), col), t1 = vert(P(h, a1, r2), N(a1), col);
        const Vector3 out = N((a0 + a1) * 0.5f);
        tri(b0, b1, t1, out);
        tri(b0, t1, t0, out);
        // An end that narrows to a point gets no cap, since its triangles would have no area. Cap
        // vertices repeat the rim positions because they need the axis direction as normal.
        if (r1 > 1e-4f) {
            const uint32_t cc = vert(centre0, -axisDir, col), e0 = vert(P(-h, a0, r1), -axisDir, col),
                           e1 = vert(P(-h, a1, r1), -axisDir, col);
            tri(cc, e0, e1, -axisDir);
        }
        if (r2 > 1e-4f) {
            const uint32_t cc = vert(centre1, axisDir, col), e0 = vert(P(h, a0, r2), axisDir, col),
                           e1 = vert(P(h, a1, r2), axisDir, col);
            tri(cc, e0, e1, axisDir);
        }
    }
    return *this;
}

VehicleMesh& VehicleMesh::sphere(Vector3 c, float r, te::Color col, Vector3 scale, int rings, int segments) {
    auto point = [&](int i, int j, Vector3& n) {
        const float th = kPi * i / rings, ph = 2 * kPi * j / segments;
        const Vector3 d(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
        // Dividing by scale gives the true normal of a stretched sphere; multiplying would lean it
        // the wrong way. No component of scale may be zero.
        n = glm::normalize(d / scale);
        return c + d * r * scale;
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            Vector3 n00, n01, n10, n11;
            const Vector3 p00 = point(i, j, n00), p01 = point(i, j + 1, n01), p10 = point(i + 1, j, n10),
                          p11 = point(i + 1, j + 1, n11);
            const uint32_t a = vert(p00, n00, col), b = vert(p01, n01, col), d = vert(p10, n10, col),
                           e = vert(p11, n11, col);
            const Vector3 out = glm::normalize((p00 + p11) * 0.5f - c);
            // At the poles two corners of the patch meet, so the first and last rings get one
            // triangle per segment instead of two. The defaults give 6 * 10 * 2 - 20 = 100
            // triangles.
            if (i > 0) tri(a, b, e, out);
            if (i < rings - 1) tri(a, e, d, out);
        }
    return *this;
}

VehicleMesh& VehicleMesh::ramp(Vector3 c, Vector3 size, te::Color col, Vector3 rot) {
    const te::Quaternion q = te::Rotation::Euler(rot);
    const Vector3 h = size * 0.5f;
    // Back face full height, the slope down to a front edge on the ground.
    const Vector3 p[6] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z},
                          {-h.x, h.y, -h.z},  {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}};
    auto quad = [&](int a, int b, int cc, int d) {
        const Vector3 n = glm::normalize(glm::cross(p[b] - p[a], p[cc] - p[a]));
        const Vector3 centre = (p[a] + p[b] + p[cc] + p[d]) * 0.25f;
        const Vector3 g(0, -h.y / 3, -h.z / 3);  // the prism's centroid
        // The corner order passed in may give a normal pointing either way, so it is flipped if it
        // points towards the centroid.
        const Vector3 out = glm::dot(n, centre - g) > 0 ? n : -n;
        const uint32_t i0 = vert(c + q * p[a], q * out, col), i1 = vert(c + q * p[b], q * out, col),
                       i2 = vert(c + q * p[cc], q * out, col), i3 = vert(c + q * p[d], q * out, col);
        tri(i0, i1, i2, q * out);
        tri(i0, i2, i3, q * out);
    };
    auto tri3 = [&](int a, int b, int cc, Vector3 out) {
        const uint32_t i0 = vert(c + q * p[a], q * out, col), i1 = vert(c + q * p[b], q * out, col),
                       i2 = vert(c + q * p[cc], q * out, col);
        tri(i0, i1, i2, q * out);
    };
    quad(0, 1, 2, 3);  // back
    quad(0, 1, 5, 4);  // bottom
    quad(3, 2, 5, 4);  // slope
    tri3(0, 3, 4, {-1, 0, 0});
    tri3(1, 2, 5, {1, 0, 0});
    return *this;
}

void VehicleMesh::fit(Vector3 lo, Vector3 hi) {
    // Without vertices, min and max return their starting values, which are no real bounds.
    if (m_v.empty()) return;
    const Vector3 a = min(), b = max(), size = b - a, room = hi - lo;
    float s = 1;
    // The tightest axis decides for all three: size (4, 2, 6) in room (2, 4, 3) gives 0.5. Uniform
    // scaling keeps the proportions and leaves the stored normals valid.
    for (int i = 0; i < 3; ++i)
        if (size[i] > room[i]) s = std::min(s, room[i] / size[i]);
    const Vector3 anchor((a.x + b.x) / 2, a.y, b.z);  // centre across, the ground, the front
    const Vector3 to((lo.x + hi.x) / 2, lo.y, hi.z);
    for (Vector3& p : m_v) p = to + (p - anchor) * s;
}

std::shared_ptr<te::Mesh> VehicleMesh::build() const {
    auto m = std::make_shared<te::Mesh>();
    m->setGeometry(m_v, m_t, m_n);
    m->setColors(m_c);
    return m;
}

Vector3 VehicleMesh::min() const {
    Vector3 lo(1e9f);
    for (const Vector3& p : m_v) lo = glm::min(lo, p);
    return lo;
}

Vector3 VehicleMesh::max() const {
    Vector3 hi(-1e9f);
    for (const Vector3& p : m_v) hi = glm::max(hi, p);
    return hi;
}

}  // namespace tessera
