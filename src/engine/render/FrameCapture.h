#pragma once
#include "engine/render/Texture.h"

namespace te {

/// Reads back what was drawn into the current frame's target.
class FrameCapture {
public:
    /// The w x h pixels of RenderContext::framebuffer() from its bottom left, rows from the top.
    /// Empty without a GL context. Call it after the frame is drawn and before the buffers swap.
    static Picture read(int width, int height);
    /// Same, for the drawable's full size.
    static Picture read();
};

}  // namespace te
