#pragma once
// A small RGB picture for the report: filled rectangles and text in the project's font, saved as PNG.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace te::collector {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

class PngCanvas {
public:
    /// A canvas filled with `background`; `fontPath` is a TrueType file (missing: no text is drawn).
    PngCanvas(int width, int height, Rgb background, const std::string& fontPath);
    ~PngCanvas();
    int width() const { return m_width; }
    int height() const { return m_height; }
    bool hasFont() const { return m_font != nullptr; }

    void fill(int x, int y, int w, int h, Rgb colour);
    /// Text with its top-left corner at (x, y), `px` pixels tall. Returns its width.
    int text(int x, int y, const std::string& s, float px, Rgb colour);
    /// Width `s` would take.
    int textWidth(const std::string& s, float px) const;
    /// Writes the PNG; false with `error` set when the file cannot be written.
    bool save(const std::string& path, std::string* error) const;

private:
    struct Font;
    int m_width, m_height;
    std::vector<uint8_t> m_pixels;
    std::unique_ptr<Font> m_font;
};

}  // namespace te::collector
