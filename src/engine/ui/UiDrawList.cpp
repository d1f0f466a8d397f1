/*
 * Collects quads as plain triangles and groups neighbours that share a sprite and a clip into one
 * batch. setClip affects the quads added after it, and a quad wholly outside the clip is dropped
 * here. Batches are never reordered, so later quads paint over earlier ones.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>

namespace te {

void UiDrawList::clear() {
    m_vertices.clear();
    m_batches.clear();
    m_clipped = false;
}

void UiDrawList::setClip(const UiRect* clip) {
    m_clipped = clip != nullptr;
    if (clip) m_clip = *clip;
}

void UiDrawList::addQuad(const Vector2 (&c)[4], const Vector2 (&uv)[4], const Color& color,
                         const Sprite* sprite) {
    if (m_clipped && (std::max({c[0].x, c[1].x, c[2].x, c[3].x}) <= m_clip.min.x ||
                      std::min({c[0].x, c[1].x, c[2].x, c[3].x}) >= m_clip.max.x ||
                      std::max({c[0].y, c[1].y, c[2].y, c[3].y}) <= m_clip.min.y ||
                      std::min({c[0].y, c[1].y, c[2].y, c[3].y}) >= m_clip.max.y))
        return;  // wholly cut away (touching the edge shows nothing either)
    auto sameClip = [&](const UiBatch& b) {
        // m_clip keeps its old value after the cut is lifted, so it counts only while clipping.
        return b.clipped == m_clipped &&
               (!m_clipped || (b.clip.min == m_clip.min && b.clip.max == m_clip.max));
    };
    if (m_batches.empty() || m_batches.back().sprite != sprite || !sameClip(m_batches.back()))
        m_batches.push_back({sprite, static_cast<uint32_t>(m_vertices.size()), 0, m_clipped, m_clip});
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder) m_vertices.push_back({c[i], uv[i], color});
    m_batches.back().count += 6;
}

}  // namespace te
