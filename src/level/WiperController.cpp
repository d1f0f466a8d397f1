/*
 * Turns joystick drags into a push on the scooper's rigid body. A touch sets the anchor,
 * FixedUpdate derives target, heading and push from it, and the push carries over from step to
 * step in finalForce. Start must run before the rest, because Reset, UpdateSize and
 * keepColliderDepth all work back from the pose, scale and collider shape it records. Reset and
 * StandClear move the scooper and also clear the lag and the push, so that nothing built up
 * earlier drives it on from the new place.
 */
#include "level/WiperController.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TransformTween.h"
#include "level/NewJoyStick.h"
#include "settings/GameData.h"
#include "settings/XML_CONSTANTS.h"

namespace tessera {

WiperController* WiperController::instance = nullptr;

namespace {
te::StaticReset s_reset([] { WiperController::instance = nullptr; });
// The physics step the push was tuned at.
constexpr float kReferenceStep = 0.017f;
}  // namespace

void WiperController::Awake() {
    instance = this;
    rb = getComponent<te::Rigidbody>();
    // Until this event comes, frameRateFactor keeps its default of 1.
    listen(XML_CONSTANTS::on_XML_Loaded, [this] { on_XML_Update(); });
}

void WiperController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

te::Vector3 WiperController::bodyPosition() const {
    if (auto* body = rb.get()) return body->position();
    return transform().position();
}

void WiperController::Start() {
    listen(NewJoyStick::onTouchStarted, [this](bool s) { TouchStarted(s); });
    touchStartPos = transform().position();
    currentRotationAngle = targetRotationAngle = transform().eulerAngles().y;
    targetPosition = currentPosition = bodyPosition();
    initialScale = transform().localScale();
    startPosition = transform().localPosition();
    startRotation = transform().localEulerAngles();
    if (const auto* bc = getComponent<te::BoxCollider>()) {
        m_colliderSize = bc->size();
        m_colliderCenter = bc->center();
        // The face is the box's low end along local y: centre 0 and size 1 give -0.5.
        m_face = m_colliderCenter.y - m_colliderSize.y * 0.5f;
    }
    if (const auto* cc = getComponent<te::CompoundCollider>()) {
        m_colliderBoxes = cc->boxes();
        m_face = m_colliderBoxes[0].center.y - m_colliderBoxes[0].size.y * 0.5f;  // the blade comes first
    }
    // A reference that is already set wins; the shared instance only fills an empty one.
    if (!joyStickRef) joyStickRef = NewJoyStick::instance;
}

void WiperController::TouchStarted(bool state) {
    if (!state) {
        isTouch = false;
        return;
    }
    // Anchor, chase point and target all start on the body, so a new touch begins with no lag and
    // drags are measured from here. Release leaves them as they are and only lets the push fade.
    touchStartPos = currentPosition = targetPosition = bodyPosition();
    isTouch = true;
}

void WiperController::on_XML_Update() {
    // A step of 0.02 s gives 0.02 / 0.017, about 1.18.
    frameRateFactor = te::Time::fixedDeltaTime() / kReferenceStep;
}

void WiperController::keepColliderDepth() {
    const te::Vector3 scale = transform().localScale();  // local y looks back, local z stands up
    // A zero scale would divide by zero below; the collider then keeps its last shape.
    if (scale.x <= 0 || scale.y <= 0 || scale.z <= 0) return;
    // The shares cancel the growth: scaled from 1 to 1.5, the depth share is 0.667, and 0.667 *
    // 1.5 is the old depth again.
    const float depth = initialScale.y / scale.y, height = initialScale.z / scale.z;
    // Runs every physics step, so the collider is rebuilt only when a share has really changed, as
    // it does while the booster scale is moving.
    if (std::fabs(depth - m_kept.x) <= 1e-4f && std::fabs(height - m_kept.y) <= 1e-4f) return;
    m_kept = {depth, height};
    // Lengths along the push are kept from the blade's face, which stays where the model's is.
    auto keep = [&](te::Vector3& centre, te::Vector3& size) {
        // With the face at -0.5, centre 0, size 1 and a share of 0.5, the centre moves to -0.25
        // and the size to 0.5, so the low end is still at -0.5.
        centre.y = m_face + (centre.y - m_face) * depth;
        size.y *= depth;
        centre.z *= height;
        size.z *= height;
    };
    if (auto* bc = getComponent<te::BoxCollider>()) {
        // Starts from the first-frame values each time; shares applied to the current size would
        // multiply up from call to call.
        te::Vector3 centre = m_colliderCenter, size = m_colliderSize;
        keep(centre, size);
        bc->setSize(size);
        bc->setCenter(centre);
    }
    if (auto* cc = getComponent<te::CompoundCollider>(); cc && !m_colliderBoxes.empty()) {
        std::vector<te::CompoundCollider::Box> boxes = m_colliderBoxes;
        for (te::CompoundCollider::Box& b : boxes) keep(b.center, b.size);
        cc->setBoxes(std::move(boxes));
    }
}

void WiperController::FixedUpdate() {
    // Done before the started check, so the collider also follows a scale change while the game is
    // not running.
    keepColliderDepth();
    if (!GameData::isStarted) return;
    te::Rigidbody* body = rb.get();
    NewJoyStick* joy = joyStickRef.get();
    deltaTime = te::Time::fixedDeltaTime();
    // The target moves only with a long enough drag.
    if (joy && glm::dot(joy->Axis, joy->Axis) > minDragRequired && joy->isDetect) {
        // The drag test compares a squared length: a minDragRequired of 0.25 asks for an Axis
        // longer than 0.5. The stick's x and y become world x and z.
        joystickAxis = {joy->rawAxis.x, 0, joy->rawAxis.y};
        targetPosition = touchStartPos + joystickAxis * moveSensitivity;
        te::Vector3 d = targetPosition - currentPosition;
        float len = glm::length(d);
        dir = len > 0 ? d / len : te::Vector3(0, 0, 0);
        // Degrees from +z towards +x: dir (0, 0, 1) gives 0 and (1, 0, 0) gives 90.
        targetRotationAngle = std::atan2(dir.x, dir.z) * 57.29578f;
    }
    // Shortest signed difference, -180 to 180 degrees; the checks below use it.
    deltaAngle = te::Mathf::DeltaAngle(currentRotationAngle, targetRotationAngle);
    // A sharp reversal turns on the spot and stops.
    if (std::fabs(deltaAngle) >= 110) {
        // deltaAngle keeps its old value, so MoveRotation below still runs in this step, now with
        // the target heading.
        currentRotationAngle = targetRotationAngle;
        transform().setRotation(te::Rotation::Euler(-90, targetRotationAngle, 0));
        if (body) {
            body->setAngularVelocity({0, 0, 0});
            body->setVelocity({0, 0, 0});
        }
    }
    // Heading and chase point ease towards their targets.
    currentRotationAngle =
        te::Mathf::LerpAngle(currentRotationAngle, targetRotationAngle, deltaTime * turnSpeed);
    // At a step of 0.02 s this closes 5.2% of the remaining gap, so with a resting target the lag,
    // and the push with it, dies away.
    currentPosition = te::Mathf::Lerp(currentPosition, targetPosition, deltaTime * 2.6f);
    // Small heading differences leave the body alone (measured before this step's turn).
    if (std::fabs(deltaAngle) > 2 && body)
        body->MoveRotation(te::Rotation::Euler(-90, currentRotationAngle, 0));
    // The chase point's lag sets the push, scaled for the physics step.
    distanceBasedForce = glm::distance(currentPosition, targetPosition) * frameRateFactor;
    // The push builds up while touched and fades after release at frictionNoTouch's rate.
    const float goal = isTouch ? distanceBasedForce : 0.0f;
    // A rate of 0, as with the default friction, leaves finalForce unchanged.
    const float rate = isTouch ? deltaTime * friction : deltaTime * friction * frictionNoTouch;
    finalForce = te::Mathf::Lerp(finalForce, goal, rate);
    // The factor counts twice in the cap: a forceLimit of 5 with a factor of 2 allows 20.
    finalForce = te::Mathf::Clamp(finalForce, 0.0f, frameRateFactor * forceLimit * frameRateFactor);
    // Along the negative up axis, on the ground plane.
    te::Vector3 down = -transform().up();
    forceAmount = down * finalForce * force;
    // Without this a tilted body would be pushed into the board or off it.
    forceAmount.y = 0;
    // A velocity change: the push ignores the body's mass.
    if (body) body->AddForce(forceAmount * 0.1f * frameRateFactor, te::ForceMode::VelocityChange);
}

void WiperController::Reset() {
    transform().setLocalPosition(startPosition);
    transform().setLocalEulerAngles(startRotation);
    if (auto* body = rb.get()) {
        body->setAngularVelocity({0, 0, 0});
        body->setVelocity({0, 0, 0});
    }
    currentRotationAngle = targetRotationAngle = 0;
    // Read after the local position is restored. Both points are equal, so the lag is zero.
    targetPosition = currentPosition = transform().position() + te::Vector3(0, 0, 2);
    finalForce = distanceBasedForce = 0;
}

void WiperController::StandClear(te::Vector2 boxMin, te::Vector2 boxMax, float gap) {
    // The footprint of the body's box: its half extents turned into the world.
    const te::Transform& t = transform();
    // Without a collider the footprint is that of a unit cube at the object's scale.
    te::Vector3 half = t.lossyScale() * 0.5f, centre = t.position();
    if (const auto* bc = getComponent<te::Collider>()) {
        half = glm::abs(bc->localHalfExtents() * t.lossyScale());
        centre = t.TransformPoint(bc->localCenter());
    }
    const glm::mat3 m = glm::mat3_cast(t.rotation());
    // The matrix columns are the box's axes in the world; summing their absolute shares gives the
    // upright box around it. Half extents of 1 by 1 turned by 45 degrees on the ground reach 0.707
    // + 0.707 = 1.41 each way.
    const te::Vector3 ext = glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
    // The y of boxMin and boxMax holds world z. Exactly touching counts as clear.
    const bool meets = centre.x + ext.x + gap > boxMin.x && centre.x - ext.x - gap < boxMax.x &&
                       centre.z + ext.z + gap > boxMin.y && centre.z - ext.z - gap < boxMax.y;
    if (!meets) return;
    // The shortest way out, towards the camera first on a tie.
    const te::Vector3 ways[] = {{0, 0, boxMin.y - gap - ext.z - centre.z},
                                {boxMin.x - gap - ext.x - centre.x, 0, 0},
                                {boxMax.x + gap + ext.x - centre.x, 0, 0},
                                {0, 0, boxMax.y + gap + ext.z - centre.z}};
    // For a box from -2 to 2 both ways, gap 0.5, extents 1 and a centre at (1, 0), the ways are
    // 3.5, 4.5, 2.5 and 3.5 long, so it leaves by 2.5 along +x.
    te::Vector3 way = ways[0];
    for (const te::Vector3& w : ways)
        if (glm::length(w) < glm::length(way)) way = w;
    transform().setPosition(t.position() + way);
    te::Log::debug("scooper: out of the heap by ({:.2f}, {:.2f}) to ({:.2f}, {:.2f})", way.x, way.z,
                   transform().position().x, transform().position().z);
    if (auto* body = rb.get()) {
        body->setAngularVelocity({0, 0, 0});
        body->setVelocity({0, 0, 0});
    }
    // The heading is kept here, unlike in Reset.
    targetPosition = currentPosition = transform().position() + te::Vector3(0, 0, 2);
    finalForce = distanceBasedForce = 0;
}

void WiperController::UpdateSize() {
    if (isBoosterActive) {
        // isBigger remembers the growth, so the shrink below runs once and a call without any
        // booster does nothing. Both sizes come from initialScale, so repeated boosts do not add
        // up.
        isBigger = true;
        te::TransformTween::scale(transform(), initialScale * boostMultiplierScale, 0.5f).setDelay(0.5f);
    } else if (isBigger) {
        isBigger = false;
        te::TransformTween::scale(transform(), initialScale, 0.5f).setDelay(0.5f);
    }
}

}  // namespace tessera
