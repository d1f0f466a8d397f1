#pragma once
#include <memory>

#include "engine/ui/Graphic.h"

namespace te {

class Sprite;

/// A rectangle of colour, optionally showing a sprite tinted by the colour. A filled image shows
/// only the share fillAmount of its width, from the left (progress bars).
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillOrigin { Left, Right };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillOrigin fillOrigin = FillOrigin::Left;

    /// 0 to 1; values outside are clamped.
    float fillAmount() const { return m_fillAmount; }
    void setFillAmount(float f);

    void populate(UiDrawList& out, const UiFrame& frame, float alpha) const override;

private:
    float m_fillAmount = 1.0f;
};

}  // namespace te
