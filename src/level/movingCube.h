#pragma once
// A loose cube: notices when it reaches an open hole, fills it and glides into it; a cube that falls
// into the catch-all trigger under the field is put back above the scooper.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace te {
class BoxCollider;
class Rigidbody;
}  // namespace te

namespace tessera {

class movingCube : public te::Component {
public:
    te::Ref<te::BoxCollider> bc;
    te::Ref<te::Rigidbody> rb;

    void Awake() override;
    void OnTriggerEnter(te::Collider& other) override;
};

}  // namespace tessera
