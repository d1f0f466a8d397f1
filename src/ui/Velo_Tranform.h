#pragma once
// Local position and scale presets applied when an object is shown or hidden.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace tessera {

struct TRANFORM__POSITION_CLASS {
    te::Ref<te::GameObject> targetTranform;
    bool isEnabledPosition = false;
    bool isDisablePosition = false;
    te::Vector3 onEnablePosition{0, 0, 0};
    te::Vector3 OnDisablePosition{0, 0, 0};
};

struct TRANFORM__SCALE_CLASS {
    te::Ref<te::GameObject> targetTranform;
    bool isEnabledScale = false;
    bool isDisableScale = false;
    te::Vector3 onEnableScale{1, 1, 1};
    te::Vector3 OnDisableScale{1, 1, 1};
};

class Velo_Tranform : public te::Component {
public:
    std::vector<TRANFORM__POSITION_CLASS> position_Objects;
    std::vector<TRANFORM__SCALE_CLASS> scale_Objects;

    void OnEnable() override { applyEnable(position_Objects, scale_Objects); }
    void OnDisable() override { applyDisable(position_Objects, scale_Objects); }

    /// The presets of a shown object: positions first, then scales.
    static void applyEnable(const std::vector<TRANFORM__POSITION_CLASS>& p,
                            const std::vector<TRANFORM__SCALE_CLASS>& s);
    /// The presets of a hidden object.
    static void applyDisable(const std::vector<TRANFORM__POSITION_CLASS>& p,
                             const std::vector<TRANFORM__SCALE_CLASS>& s);
};

}  // namespace tessera
