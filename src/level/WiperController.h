#pragma once
// The scooper: a chase point follows the finger's target, the body turns its heading towards it,
// and every physics step it gets a push along its heading that grows with the chase point's lag.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/physics/CompoundCollider.h"

namespace te {
class Rigidbody;
}

namespace tessera {

class NewJoyStick;

class WiperController : public te::Component {
public:
    static WiperController* instance;

    te::Ref<te::Rigidbody> rb;
    te::Ref<NewJoyStick> joyStickRef;
    float moveSensitivity = 1;
    float turnSpeed = 15;
    float force = 1;
    float forceLimit = 5;
    float friction = 0;
    float frictionNoTouch = 0;
    float minDragRequired = 1;
    float boostMultiplierScale = 1;

    te::Vector3 targetPosition{0, 0, 0};
    te::Vector3 currentPosition{0, 0, 0};
    te::Vector3 touchStartPos{0, 0, 0};
    te::Vector3 startPosition{0, 0, 0};
    te::Vector3 startRotation{0, 0, 0};
    te::Vector3 initialScale{1, 1, 1};
    bool isTouch = false;
    bool isBoosterActive = false;
    bool isBigger = false;
    float frameRateFactor = 1;
    float deltaTime = 0;
    te::Vector3 joystickAxis{0, 0, 0};
    te::Vector3 dir{0, 0, 0};
    te::Vector3 forceAmount{0, 0, 0};
    float finalForce = 0;
    float distanceBasedForce = 0;
    float currentRotationAngle = 0;
    float targetRotationAngle = 0;
    float deltaAngle = 0;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void TouchStarted(bool state);
    /// Back to the start pose for a new level.
    void Reset();
    /// When the scooper's ground footprint, grown by gap, meets the ground box [boxMin, boxMax]
    /// (x and z), moves it the shortest way out of the box (along x or z) and resets its chase point
    /// as Reset does; otherwise leaves it. A new heap is kept clear of it so: a scooper standing in a
    /// heap would wake all of it at once.
    void StandClear(te::Vector2 boxMin, te::Vector2 boxMax, float gap);
    /// Grows to or shrinks from the booster size after isBoosterActive changed.
    void UpdateSize();
    /// Recomputes the frame-rate factor from the physics step.
    void on_XML_Update();

private:
    te::Vector3 bodyPosition() const;
    /// Keeps the collider as deep and as tall as at the first frame whatever the scale: the booster
    /// grows the scooper on every axis, but a taller box at its fixed height would scrape the board,
    /// and a deeper one wedges between cubes and walls. The mass stays: the push and the drag change
    /// the velocity whatever the mass, so the grown scooper drives as the normal one does, and a
    /// heavier one only flung the cubes it met further.
    void keepColliderDepth();

    te::Vector3 m_colliderSize{1, 1, 1}, m_colliderCenter{0, 0, 0};
    std::vector<te::CompoundCollider::Box> m_colliderBoxes;  // a compound's boxes at the first frame
    float m_face = -0.5f;                                    // the blade's face, along local y
    te::Vector2 m_kept{1, 1};  // the shares of depth and height last given to the collider
};

}  // namespace tessera
