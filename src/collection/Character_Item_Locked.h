#pragma once
// The lock look of a carousel model: its materials are darkened while it is locked.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace te {
class MeshRenderer;
class Material;
}  // namespace te

namespace tessera {

class Character_Item_Locked : public te::Component {
public:
    std::vector<te::Ref<te::MeshRenderer>> msh;   ///< the model's mesh renderers
    std::vector<te::Ref<te::MeshRenderer>> Smsh;  ///< its skinned ones (our models have none)
    std::shared_ptr<te::Material> lockedMat, normalMat;  ///< scene data, not read
    float _Metalic = 0;                                  ///< scene data, not read

    /// Locked: "_OverallBrightNess" −0.65 (and "_LockAlpha" −0.3 on skinned materials);
    /// unlocked: 0 and 0.5.
    void SetLocked(bool locked);
};

}  // namespace tessera
