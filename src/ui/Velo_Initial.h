#pragma once
// A one-time start-up pass: chosen objects get one frame in the opposite activation state (so their
// creation code runs and they can publish themselves), then their final state, position and scale.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace tessera {

class Velo_Initial : public te::Component {
public:
    struct INIT_OBJECT {
        te::Ref<te::GameObject> targetObj;
        te::Vector3 startPos{0, 0, 0}, finalPos{0, 0, 0};
        te::Vector3 startScale{1, 1, 1}, endScale{1, 1, 1};
    };
    std::vector<INIT_OBJECT> DISABLED;  ///< end inactive
    std::vector<INIT_OBJECT> ENABLED;   ///< end active
    te::ActionList c_OnComplete;

    void Awake() override;
    /// True once the pass has put every object into its final state.
    bool isComplete() const { return m_complete; }

private:
    te::Routine Run();
    bool m_complete = false;
};

}  // namespace tessera
