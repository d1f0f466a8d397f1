#pragma once
// The same presets as Velo_Tranform, applied only when a bound animation or show/hide callback calls
// OnEnable_Custom or OnDisable_Custom.
#include <vector>

#include "engine/core/Ref.h"
#include "ui/Velo_Tranform.h"

namespace tessera {

class Velo_Tween_Extended : public te::Component {
public:
    std::vector<TRANFORM__POSITION_CLASS> position_Objects;
    std::vector<TRANFORM__SCALE_CLASS> scale_Objects;
    te::Ref<te::Component> dt;  ///< the tween-animation component on this object; kept for the scene data

    void OnEnable_Custom();
    void OnDisable_Custom();
};

}  // namespace tessera
