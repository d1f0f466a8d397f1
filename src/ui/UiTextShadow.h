#pragma once
// A drop shadow for a label whose text other code changes: a Text behind it (an earlier sibling,
// offset) that follows the label's text, size and visibility each frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace te {
class Text;
}

namespace tessera {

class UiTextShadow : public te::Component {
public:
    te::Ref<te::Text> source;  ///< the label it shadows
    te::Ref<te::Text> shadow;  ///< the Text it writes (on this object)
    float strength = 0.35f;    ///< the shadow's alpha as a share of the label's

    void LateUpdate() override;
};

}  // namespace tessera
