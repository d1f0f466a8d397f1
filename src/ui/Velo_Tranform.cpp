/*
 * Writes the show and hide presets into the targets' local transforms. Both functions are static
 * and take the lists as arguments, so they also serve callers outside OnEnable and OnDisable. An
 * entry with no target or with its flag off is skipped; for a target listed twice, the later entry
 * wins.
 */
#include "ui/Velo_Tranform.h"

#include "engine/core/GameObject.h"

namespace tessera {

void Velo_Tranform::applyEnable(const std::vector<TRANFORM__POSITION_CLASS>& p,
                                const std::vector<TRANFORM__SCALE_CLASS>& s) {
    for (auto& e : p)
        if (auto* go = e.targetTranform.get(); go && e.isEnabledPosition)
            go->transform().setLocalPosition(e.onEnablePosition);
    for (auto& e : s)
        if (auto* go = e.targetTranform.get(); go && e.isEnabledScale)
            go->transform().setLocalScale(e.onEnableScale);
}

void Velo_Tranform::applyDisable(const std::vector<TRANFORM__POSITION_CLASS>& p,
                                 const std::vector<TRANFORM__SCALE_CLASS>& s) {
    for (auto& e : p)
        if (auto* go = e.targetTranform.get(); go && e.isDisablePosition)
            go->transform().setLocalPosition(e.OnDisablePosition);
    for (auto& e : s)
        if (auto* go = e.targetTranform.get(); go && e.isDisableScale)
            go->transform().setLocalScale(e.OnDisableScale);
}

}  // namespace tessera
