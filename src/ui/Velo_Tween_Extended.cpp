/*
 * Applies the position and scale presets on explicit request, by handing its lists to
 * Velo_Tranform's static functions.
 */
#include "ui/Velo_Tween_Extended.h"

#include "engine/core/Log.h"

namespace tessera {

void Velo_Tween_Extended::OnEnable_Custom() {
    te::Log::debug("calling on custom");
    Velo_Tranform::applyEnable(position_Objects, scale_Objects);
}

void Velo_Tween_Extended::OnDisable_Custom() {
    Velo_Tranform::applyDisable(position_Objects, scale_Objects);
}

}  // namespace tessera
