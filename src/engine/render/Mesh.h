#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Types.h"

namespace te {

/// Triangle mesh with per-vertex positions, normals, colours and texture coordinates. Copies share
/// their geometry (positions, normals, uvs, triangles) until one of them changes it, so per-object
/// colour copies of one cube still draw in one instanced batch.
class Mesh {
public:
    /// Vertex data that copies of a mesh share; replaced (never edited) when a copy changes it.
    struct Geometry {
        std::vector<Vector3> vertices;
        std::vector<Vector3> normals;
        std::vector<Vector2> uv;
        std::vector<uint32_t> triangles;
    };

    Mesh();
    /// A copy with its own colours; the geometry stays shared until either side changes it.
    std::shared_ptr<Mesh> clone() const;

    /// The unit cube centred on the origin: 24 vertices, four per face, in the engine's fixed order
    /// (0-3 back z=+0.5, 4-7 front z=-0.5, 8-11 top, 12-15 bottom, 16-19 left, 20-23 right), white.
    static std::shared_ptr<Mesh> cube();
    /// A unit quad in the xy plane facing -z (towards the viewer), vertices bottom-right,
    /// bottom-left, top-right, top-left, uv 0..1.
    static std::shared_ptr<Mesh> quad();

    int vertexCount() const { return static_cast<int>(m_geometry->vertices.size()); }
    const std::vector<Vector3>& vertices() const { return m_geometry->vertices; }
    const std::vector<Vector3>& normals() const { return m_geometry->normals; }
    const std::vector<Vector2>& uv() const { return m_geometry->uv; }
    const std::vector<uint32_t>& triangles() const { return m_geometry->triangles; }
    /// One colour per vertex; empty means white.
    const std::vector<Color>& colors() const { return m_colors; }

    /// Replaces the geometry. Normals and uvs shorter than the vertex list are padded.
    void setGeometry(std::vector<Vector3> vertices, std::vector<uint32_t> triangles,
                     std::vector<Vector3> normals = {}, std::vector<Vector2> uv = {});
    /// Sets the vertex colours; a list of another length than the vertex count is ignored (logged).
    void setColors(std::vector<Color> colors);

    /// The shared geometry block: equal pointers mean equal geometry.
    const std::shared_ptr<const Geometry>& geometry() const { return m_geometry; }
    /// Bumped on every change of colours or geometry.
    uint64_t version() const { return m_version; }
    /// The one colour of every vertex when all are equal (white when there are none).
    std::optional<Color> uniformColor() const;

private:
    std::shared_ptr<const Geometry> m_geometry;
    std::vector<Color> m_colors;
    uint64_t m_version = 1;
    mutable uint64_t m_uniformVersion = 0;
    mutable std::optional<Color> m_uniform;
};

}  // namespace te
