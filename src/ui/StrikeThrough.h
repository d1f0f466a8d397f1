#pragma once
// A line struck through a label, as long as the label's letters whatever the language: a caption's
// width is known only once its translation is chosen, so the line follows it each frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace te {
class RectTransform;
class Text;
}  // namespace te

namespace tessera {

class StrikeThrough : public te::Component {
public:
    te::Ref<te::Text> label;          ///< the label struck through (the line's parent)
    te::Ref<te::RectTransform> line;  ///< the line, anchored at its label's left middle, pivot left
    float overhang = 3;               ///< reference units the line reaches past the letters each side

    void LateUpdate() override;
};

}  // namespace tessera
