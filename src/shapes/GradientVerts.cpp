#include "shapes/GradientVerts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "engine/core/StaticRegistry.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace tessera {

namespace {

// Painted copies of a mesh, one per geometry and colour list: a board paints thousands of holes
// from a handful of picture colours, and a copy per hole was most of the cost of building it.
// Weak: a copy goes with the last renderer drawing it.
class PaintedMeshes {
public:
    /// base with `corners` on its first 24 vertices and clear ones after.
    std::shared_ptr<te::Mesh> get(const te::Mesh& base, const te::Color (&corners)[24]) {
        const te::Mesh::Geometry* geometry = base.geometry().get();
        // Neighbouring pixels mostly share a colour: try the last copy before hashing.
        if (auto last = m_last.lock(); last && matches(*last, geometry, corners)) return last;
        const size_t key = hashOf(geometry, corners);
        auto [from, to] = m_meshes.equal_range(key);
        for (auto it = from; it != to; ++it)
            if (auto m = it->second.lock(); m && matches(*m, geometry, corners)) return remember(m);
        std::vector<te::Color> colors(static_cast<size_t>(base.vertexCount()), te::Color(0, 0, 0, 0));
        std::copy(std::begin(corners), std::end(corners), colors.begin());
        auto m = base.clone();
        m->setColors(std::move(colors));
        if (m_meshes.size() >= m_pruneAt) prune();
        m_meshes.emplace(key, m);
        return remember(m);
    }
    void clear() {
        m_meshes.clear();
        m_last.reset();
        m_pruneAt = kFirstPrune;
    }

private:
    static constexpr size_t kFirstPrune = 256;
    // Bit for bit: the copy is shared only with renderers that would have drawn the very same colours.
    static bool matches(const te::Mesh& m, const te::Mesh::Geometry* g, const te::Color (&corners)[24]) {
        if (m.geometry().get() != g) return false;
        const std::vector<te::Color>& c = m.colors();
        if (c.size() != m.vertices().size() || std::memcmp(c.data(), corners, sizeof corners) != 0)
            return false;
        static const te::Color clear(0, 0, 0, 0);
        for (size_t i = 24; i < c.size(); ++i)
            if (std::memcmp(&c[i], &clear, sizeof clear) != 0) return false;
        return true;
    }
    static size_t hashOf(const te::Mesh::Geometry* g, const te::Color (&corners)[24]) {
        uint32_t bits[sizeof corners / (sizeof(uint32_t))];  // the colours as 32-bit words
        std::memcpy(bits, corners, sizeof corners);
        size_t h = std::hash<const void*>()(g);
        for (uint32_t b : bits) h = (h ^ b) * 1099511628211u;
        return h;
    }
    std::shared_ptr<te::Mesh> remember(const std::shared_ptr<te::Mesh>& m) {
        m_last = m;
        return m;
    }
    void prune() {
        std::erase_if(m_meshes, [](const auto& kv) { return kv.second.expired(); });
        m_pruneAt = std::max(kFirstPrune, m_meshes.size() * 2);
    }

    std::unordered_multimap<size_t, std::weak_ptr<te::Mesh>> m_meshes;
    std::weak_ptr<te::Mesh> m_last;
    size_t m_pruneAt = kFirstPrune;
};

static_assert(sizeof(te::Color) == 4 * sizeof(float), "colours are compared and hashed as raw bits");

PaintedMeshes s_painted;
te::StaticReset s_resetPainted([] { s_painted.clear(); });

}  // namespace

void GradientVerts::Awake() {
    if (auto* mr = getComponent<te::MeshRenderer>(); mr && mr->sharedMesh()) {
        m_renderer = mr;
        msh = mr->sharedMesh();
    }
}

void GradientVerts::DoCopyColor() {
    const te::Color c = top.uppearLeft;
    for (Corners* face : std::initializer_list<Corners*>{&top, &bottom, &left, &right, &front, &back})
        face->uppearLeft = face->uppearRight = face->downLeft = face->downRight = c;
    DoApply();
}

std::vector<te::Color> GradientVerts::cornerColors() const {
    // Same order as DoApply.
    return {back.downRight,    back.downLeft,     back.uppearRight,   back.uppearLeft, top.downRight,
            top.downLeft,      front.downRight,   front.downLeft,     top.uppearRight, top.uppearLeft,
            front.uppearRight, front.uppearLeft,  bottom.uppearRight, bottom.downLeft, bottom.uppearLeft,
            bottom.downRight,  left.downLeft,     left.uppearRight,   left.downRight,  left.uppearLeft,
            right.downLeft,    right.uppearRight, right.downRight,    right.uppearLeft};
}

void GradientVerts::DoApply() {
    if (!msh || msh->vertexCount() < 24) return;  // the table needs the 24-vertex cube
    const te::Color corners[24] = {
        back.downRight,    back.downLeft,     back.uppearRight,   back.uppearLeft, top.downRight,
        top.downLeft,      front.downRight,   front.downLeft,     top.uppearRight, top.uppearLeft,
        front.uppearRight, front.uppearLeft,  bottom.uppearRight, bottom.downLeft, bottom.uppearLeft,
        bottom.downRight,  left.downLeft,     left.uppearRight,   left.downRight,  left.uppearLeft,
        right.downLeft,    right.uppearRight, right.downRight,    right.uppearLeft};
    msh = s_painted.get(*msh, corners);
    if (m_renderer) m_renderer->setSharedMesh(msh);
}

}  // namespace tessera
