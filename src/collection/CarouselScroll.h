#pragma once
// Scrolls the vehicle carousel: a drag on the garage window's scroll list moves the row of models
// sideways, and after the release the row settles with a model in the centre. Hidden models (a
// locked gift vehicle) leave no gap.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace te {
class ScrollRect;
class GameObject;
}  // namespace te

namespace tessera {

class CarouselScroll : public te::Component {
public:
    te::Ref<te::ScrollRect> scroll;  ///< its content is as wide as the row in screen units
    te::Ref<te::GameObject> row;     ///< parent of the models
    float spacing = 0.75f;           ///< world units between two models
    float unitsPerItem = 200;        ///< scroll units per model
    float settleSpeed = 8;           ///< how fast the row comes to rest on a model (1/s)

    void Update() override;
    /// Puts model `index` (by Index) in the centre at once.
    void Focus(int index);
    /// The models shown, in row order.
    const std::vector<te::GameObject*>& shown() const { return m_shown; }

private:
    void layout();
    float offset() const;
    void setOffset(float units);

    std::vector<te::GameObject*> m_shown;
    std::vector<te::Ref<te::GameObject>> m_refs;
};

}  // namespace tessera
