#pragma once
// The in-house helper family: colour arithmetic, colour texts, abbreviated amounts, safe activation,
// list shuffling and clearing a holder's children.
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace te {
class GameObject;
class Tween;
}  // namespace te

namespace tessera {

class VeloGlobal {
public:
    /// Suffix of each power of 1000, index 0 (no suffix) to 12; larger powers use two letters.
    static const std::vector<std::string> units;
    /// Character code of the letter a, the start of the two-letter suffixes.
    static constexpr int charA = 'a';

    /// Sets the object's active state; an absent object is ignored.
    static void CustomActive(te::GameObject* obj, bool active);
    /// Red, green and blue times factor, each capped at 1; alpha unchanged.
    static te::Color Color_DarkenLight(const te::Color& c, float factor);
    /// Same red, green and blue with a new alpha.
    static te::Color Color_ChangeAlpha(const te::Color& c, float alpha);
    /// "RRGGBB" or "RRGGBBAA" (any case, no leading #) to a colour; alpha 1 when absent.
    static te::Color HexToColor(std::string_view hex);
    /// The inverse of HexToColor: "RRGGBBAA" in upper case, each channel rounded to a byte.
    static std::string ColorToHex(const te::Color& c);
    /// Shuffles in place with the scene's shared generator and returns the same list.
    static std::vector<int>& Shuffle(std::vector<int>& list);
    /// Abbreviated amount with two decimals: 1500 gives "1.50k".
    static std::string FormatNumber(double value);
    /// Abbreviated amount without trailing decimal zeros: 1500 gives "1.5k", 2000 gives "2k".
    static std::string FormatNumber_Without_Decimal_Zero(double value);
    /// Kills a tween without completing it when the handle is set; the handle is left as it is.
    static void Velo_KillTween(te::Tween& handle);
    /// Destroys every direct child of parent at the end of the frame; an absent parent is ignored.
    static void DestroyChildren(te::GameObject* parent);

private:
    static std::string format(double value, bool keepZeros);
};

}  // namespace tessera
