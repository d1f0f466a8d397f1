#pragma once
// Moves its object around an ellipse in its parent's xy plane.
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace te {
class Transform;
}

namespace tessera {

class RoundPath : public te::Component {
public:
    te::Vector3 center{0, 1, 0};
    float radiusA = 5;
    float radiusB = 10;
    float speed = 1;  ///< radians per second of game clock

    void Start() override;
    void Update() override;
    float currentAngle() const { return angle; }

private:
    te::Transform* m_transform = nullptr;
    float angle = 0;
};

}  // namespace tessera
