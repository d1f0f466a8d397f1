#pragma once
// The UI's OpenGL layer: uploads a draw list and draws it over what is on screen. GL objects are
// made on first use in the current context and released with the renderer.
#include <cstdint>
#include <memory>

namespace te {

class UiDrawList;

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Draws the list; screen coordinates span screenW x screenH, mapped onto the whole drawable.
    void draw(const UiDrawList& list, int screenW, int screenH, int drawableW, int drawableH);

private:
    struct Gl;
    std::unique_ptr<Gl> m_gl;
};

}  // namespace te
