#include "ui/VeloGlobal.h"

#include <fmt/format.h>

#include <cassert>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"

namespace tessera {

const std::vector<std::string> VeloGlobal::units = {"",  "k", "m", "b", "t", "q", "Q",
                                                    "s", "S", "o", "n", "d", "u"};

void VeloGlobal::CustomActive(te::GameObject* obj, bool active) {
    if (obj) obj->setActive(active);
}

te::Color VeloGlobal::Color_DarkenLight(const te::Color& c, float factor) {
    auto cap = [](float v) { return v > 1.0f ? 1.0f : v; };
    return te::Color(cap(c.r * factor), cap(c.g * factor), cap(c.b * factor), c.a);
}

te::Color VeloGlobal::Color_ChangeAlpha(const te::Color& c, float alpha) {
    return te::Color(c.r, c.g, c.b, alpha);
}

namespace {
int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

int hexByte(std::string_view s, size_t at) {
    const int hi = hexDigit(s[at]), lo = hexDigit(s[at + 1]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}
}  // namespace

te::Color VeloGlobal::HexToColor(std::string_view hex) {
    // Callers pass fixed literals, so a bad text is a programming mistake; release builds get black.
    assert(hex.size() >= 6 && "HexToColor needs at least six hexadecimal digits");
    if (hex.size() < 6) return te::Color::black();
    const int r = hexByte(hex, 0), g = hexByte(hex, 2), b = hexByte(hex, 4);
    const int a = hex.size() >= 8 ? hexByte(hex, 6) : 255;
    assert(r >= 0 && g >= 0 && b >= 0 && a >= 0 && "HexToColor got a non-hexadecimal pair");
    if (r < 0 || g < 0 || b < 0 || a < 0) return te::Color::black();
    return te::Color::FromBytes(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                                static_cast<uint8_t>(a));
}

std::string VeloGlobal::ColorToHex(const te::Color& c) {
    auto byte = [](float v) {
        const float x = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<unsigned>(std::lround(x * 255.0f));
    };
    return fmt::format("{:02X}{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

std::vector<int>& VeloGlobal::Shuffle(std::vector<int>& list) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
        const int i = te::Random::Range(0, n);
        --n;
        std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(n)]);
    }
    return list;
}

std::string VeloGlobal::format(double value, bool keepZeros) {
    // NaN and infinities have no amount to show; they read as nothing earned.
    if (!std::isfinite(value) || value < 1) return "0";
    if (value < 1000) return fmt::format("{}", static_cast<long long>(std::round(value)));
    // A plain log(value)/log(1000) truncates 10^6 to 1 (1.9999...) and would show "1000.00k";
    // step the power so exact powers of 1000 get their own suffix.
    int k = static_cast<int>(std::log(value) / std::log(1000.0));
    while (k > 0 && std::pow(1000.0, k) > value) --k;
    while (std::pow(1000.0, k + 1) <= value) ++k;
    std::string suffix;
    if (k < static_cast<int>(units.size())) {
        suffix = units[static_cast<size_t>(k)];
    } else {
        suffix += static_cast<char>(charA + (k - 13) / 26);
        suffix += static_cast<char>(charA + (k - 13) % 26);
    }
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double mantissa = std::nearbyint(value / std::pow(1000.0, k) * 100.0) / 100.0;
    std::string text = fmt::format("{:.2f}", mantissa);
    if (!keepZeros) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text + suffix;
}

std::string VeloGlobal::FormatNumber(double value) {
    return format(value, true);
}

std::string VeloGlobal::FormatNumber_Without_Decimal_Zero(double value) {
    return format(value, false);
}

void VeloGlobal::DestroyChildren(te::GameObject* parent) {
    if (!parent) return;
    // Copy first: the list must not change under the loop if a destroy hook reparents something.
    // Children stay attached until the end of the frame; the scene must not queue one twice.
    const std::vector<te::Transform*> children = parent->transform().children();
    for (te::Transform* t : children)
        if (!t->gameObject().isDestroying()) parent->scene().destroy(t->gameObject());
}

void VeloGlobal::Velo_KillTween(te::Tween& handle) {
    if (handle) handle.kill(false);
}

}  // namespace tessera
