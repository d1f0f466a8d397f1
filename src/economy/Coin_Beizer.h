#pragma once
// The coin flight: a burst of coin images pops up at this component's place, spreads out in a ring
// and flies, one after another, to a destination (the coin counter). Coins come from a pool made
// once; a coin goes back to the pool when its flight ends. Each coin moves along two straight legs.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

namespace te {
class Camera;
class GameObject;
}  // namespace te

namespace tessera {

class Coin_Beizer : public te::Component {
public:
    struct PARTICLE {
        te::Ref<te::GameObject> coinObject;
        bool isAvail = true;
    };

    te::Ref<te::Camera> worldCamera, UICamera;
    int PoolCount = 50;
    /// The coin template; the engine has no copying of objects, so the scene gives a maker of
    /// copies alongside it (made under `parent`).
    te::Ref<te::GameObject> particleObj;
    std::function<te::GameObject&(te::GameObject& parent)> makeParticle;
    std::vector<te::Ref<te::GameObject>> particle_Pool;
    std::vector<PARTICLE> particles;
    te::Ref<te::GameObject> sourceObj, DestinationObj;
    int particleAmount = 10;
    float _Min_Radius = 1, _Max_Radius = 1;
    float _Min_Expand_Duration = 1, _Max_Expand_Duration = 1;
    float _Min_Expand_Dealy = 0, _Max_Expand_Dealy = 0;
    float _Min_Dest_Duration = 1, _Max_Dest_Duration = 1;
    float _Min_Dest_Dealy = 0, _Max_Dest_Dealy = 0;
    te::Vector2 centerPos{0, 0};          ///< burst centre, screen pixels
    std::vector<te::Vector2> coin_startPos;  ///< each slot's ring position, screen pixels
    float angleOffset = 0;
    std::function<void(PARTICLE&)> _sequenceFinishAction;

    void Awake() override;

    void Respwan();
    void Spwan_Particles();
    void Sequence_Finish(PARTICLE& obj);

private:
    te::Routine Burst();
    te::Vector2 ownScreenPosition() const;
    float pixelsPerUnit() const;
};

}  // namespace tessera
