#pragma once
// The tap handler of every button on a collection tile: dispatches by its type to the tile.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace tessera {

class ch_element;

class ch_button : public te::Component {
public:
    enum class BUTTON_TYPE : int32_t { VIDEO = 0, SELECT = 1, COIN = 2, DISTANCE = 3 };

    BUTTON_TYPE btn_type = BUTTON_TYPE::SELECT;
    te::Ref<ch_element> parentElement;

    void btn_Click();
};

}  // namespace tessera
