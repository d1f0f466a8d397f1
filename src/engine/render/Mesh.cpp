#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"

namespace te {

namespace {

// Emits the two triangles of a four-vertex face so that they are front faces once the renderer
// mirrors z for OpenGL: in our left-handed frame that is a clockwise turn seen from outside,
// i.e. cross(b - a, c - a) points into the cube.
void addFace(const std::vector<Vector3>& v, std::array<uint32_t, 4> f, Vector3 n, std::vector<uint32_t>& tris,
             std::vector<Vector2>& uv) {
    Vector3 c = (v[f[0]] + v[f[1]] + v[f[2]] + v[f[3]]) * 0.25f;
    Vector3 u = glm::normalize(v[f[0]] - c);
    Vector3 w = glm::cross(n, u);
    auto angle = [&](uint32_t i) {
        Vector3 d = v[i] - c;
        return std::atan2(glm::dot(d, w), glm::dot(d, u));
    };
    std::array<uint32_t, 4> ring = f;
    std::sort(ring.begin(), ring.end(), [&](uint32_t a, uint32_t b) { return angle(a) < angle(b); });
    // ring now turns counter-clockwise about n; reverse it for the mirrored frame.
    std::reverse(ring.begin(), ring.end());
    const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) uv[ring[k]] = corners[k];
    for (uint32_t i : {ring[0], ring[1], ring[2], ring[0], ring[2], ring[3]}) tris.push_back(i);
}

}  // namespace

Mesh::Mesh() : m_geometry(std::make_shared<Geometry>()) {}

std::shared_ptr<Mesh> Mesh::clone() const {
    // Copy-constructed: a default one would make a geometry block only to drop it.
    auto m = std::make_shared<Mesh>(*this);
    m->m_version = 1;
    m->m_uniformVersion = 0;
    m->m_uniform.reset();
    return m;
}

void Mesh::setGeometry(std::vector<Vector3> vertices, std::vector<uint32_t> triangles,
                       std::vector<Vector3> normals, std::vector<Vector2> uv) {
    for (uint32_t i : triangles)
        if (i >= vertices.size()) {
            Log::error("Mesh::setGeometry: triangle index {} is beyond the {} vertices; mesh left unchanged",
                       i, vertices.size());
            return;
        }
    auto g = std::make_shared<Geometry>();
    normals.resize(vertices.size(), Vector3(0, 1, 0));
    uv.resize(vertices.size(), Vector2(0, 0));
    g->vertices = std::move(vertices);
    g->normals = std::move(normals);
    g->uv = std::move(uv);
    g->triangles = std::move(triangles);
    if (!m_colors.empty() && m_colors.size() != g->vertices.size()) m_colors.clear();
    m_geometry = std::move(g);
    ++m_version;
}

void Mesh::setColors(std::vector<Color> colors) {
    if (!colors.empty() && colors.size() != m_geometry->vertices.size()) {
        Log::error("Mesh::setColors: {} colours for {} vertices; give one colour per vertex", colors.size(),
                   m_geometry->vertices.size());
        return;
    }
    m_colors = std::move(colors);
    ++m_version;
}

std::optional<Color> Mesh::uniformColor() const {
    if (m_uniformVersion == m_version) return m_uniform;
    m_uniformVersion = m_version;
    m_uniform = Color::white();
    if (!m_colors.empty()) {
        for (const Color& c : m_colors)
            if (!(c == m_colors[0])) {
                m_uniform.reset();
                return m_uniform;
            }
        m_uniform = m_colors[0];
    }
    return m_uniform;
}

std::shared_ptr<Mesh> Mesh::cube() {
    // Every cube shares one geometry block, so cubes made anywhere land in one batch.
    static const std::shared_ptr<const Mesh> prototype = [] {
        // Four vertices per face so each face has its own normal and colours. The top and the front
        // face interleave (4, 5, 8, 9 on top; 6, 7, 10, 11 in front): the per-vertex colour tables
        // of the game's cube colouring are written for exactly this order.
        std::vector<Vector3> v = {
            {0.5f, -0.5f, 0.5f},  {-0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f},   {-0.5f, 0.5f, 0.5f},    // 0-3
            {0.5f, 0.5f, -0.5f},  {-0.5f, 0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f},  // 4-7
            {0.5f, 0.5f, 0.5f},   {-0.5f, 0.5f, 0.5f},  {0.5f, 0.5f, -0.5f},  {-0.5f, 0.5f, -0.5f},   // 8-11
            {0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, 0.5f},  {-0.5f, -0.5f, 0.5f}, {-0.5f, -0.5f, -0.5f},  // 12-15
            {-0.5f, -0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f},  // 16-19
            {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},  {0.5f, 0.5f, 0.5f},   {0.5f, -0.5f, 0.5f},    // 20-23
        };
        struct Face {
            std::array<uint32_t, 4> corners;
            Vector3 normal;
        };
        const Face faces[6] = {
            {{0, 1, 2, 3}, {0, 0, 1}},       // back
            {{4, 5, 8, 9}, {0, 1, 0}},       // top
            {{6, 7, 10, 11}, {0, 0, -1}},    // front
            {{12, 13, 14, 15}, {0, -1, 0}},  // bottom
            {{16, 17, 18, 19}, {-1, 0, 0}},  // left
            {{20, 21, 22, 23}, {1, 0, 0}},   // right
        };
        std::vector<Vector3> n(24);
        std::vector<Vector2> uv(24);
        std::vector<uint32_t> tris;
        for (const Face& f : faces) {
            for (uint32_t i : f.corners) n[i] = f.normal;
            addFace(v, f.corners, f.normal, tris, uv);
        }
        auto m = std::make_shared<Mesh>();
        m->setGeometry(std::move(v), std::move(tris), std::move(n), std::move(uv));
        return m;
    }();
    return prototype->clone();
}

std::shared_ptr<Mesh> Mesh::quad() {
    static const std::shared_ptr<const Mesh> prototype = [] {
        std::vector<Vector3> v = {{0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
        std::vector<Vector3> n(4, Vector3(0, 0, -1));
        std::vector<Vector2> uv = {{1, 0}, {0, 0}, {1, 1}, {0, 1}};
        // Clockwise seen from -z in our frame: front-facing after the mirror.
        std::vector<uint32_t> tris = {1, 2, 3, 1, 0, 2};
        auto m = std::make_shared<Mesh>();
        m->setGeometry(std::move(v), std::move(tris), std::move(n), std::move(uv));
        return m;
    }();
    return prototype->clone();
}

}  // namespace te
