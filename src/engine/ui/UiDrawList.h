#pragma once
// The triangles the UI draws in one frame, in screen pixels, batched by texture in draw order.
// Built on the CPU (also headless, which is how tests look at geometry); the GL layer only uploads it.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/ui/RectTransform.h"

namespace te {

class Sprite;

struct UiVertex {
    Vector2 position;  ///< screen pixels, origin bottom left
    Vector2 uv;        ///< texture coordinates, v = 0 at the texture's top row
    Color color;
};

/// A run of vertices drawn with one texture: a sprite, or the font atlas (which also holds a white
/// block for plain rectangles and the coin glyph) when sprite is null.
struct UiBatch {
    const Sprite* sprite = nullptr;
    uint32_t first = 0;
    uint32_t count = 0;
    bool clipped = false;
    UiRect clip;  ///< screen pixels the batch is cut to, when clipped
};

class UiDrawList {
public:
    /// Empties the list, keeping its memory.
    void clear();
    /// Cuts the quads added from now on to a screen rectangle (null: no cut).
    void setClip(const UiRect* clip);
    /// Adds a quad given by its corners (bottom left, bottom right, top right, top left).
    void addQuad(const Vector2 (&corners)[4], const Vector2 (&uvs)[4], const Color& color,
                 const Sprite* sprite);

    const std::vector<UiVertex>& vertices() const { return m_vertices; }
    const std::vector<UiBatch>& batches() const { return m_batches; }
    size_t quadCount() const { return m_vertices.size() / 6; }

private:
    std::vector<UiVertex> m_vertices;
    std::vector<UiBatch> m_batches;
    bool m_clipped = false;
    UiRect m_clip;
};

}  // namespace te
