#include "engine/ui/UiDrawList.h"

namespace te {

void UiDrawList::clear() {
    m_vertices.clear();
    m_batches.clear();
}

void UiDrawList::addQuad(const Vector2 (&c)[4], const Vector2 (&uv)[4], const Color& color,
                         const Sprite* sprite) {
    if (m_batches.empty() || m_batches.back().sprite != sprite)
        m_batches.push_back({sprite, static_cast<uint32_t>(m_vertices.size()), 0});
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder) m_vertices.push_back({c[i], uv[i], color});
    m_batches.back().count += 6;
}

}  // namespace te
