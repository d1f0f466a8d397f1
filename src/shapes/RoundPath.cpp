/*
 * Sets its object on an ellipse from an angle that grows with game time; at speed 1 a lap takes
 * about 6.28 seconds.
 */
#include "shapes/RoundPath.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace tessera {

void RoundPath::Start() {
    m_transform = &transform();
}

void RoundPath::Update() {
    if (!m_transform) return;
    angle += speed * te::Time::deltaTime();
    m_transform->setLocalPosition(center +
                                  te::Vector3(radiusA * std::cos(angle), radiusB * std::sin(angle), 0));
}

}  // namespace tessera
