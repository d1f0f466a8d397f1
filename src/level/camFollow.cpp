/*
 * Glides its object toward a target position in every LateUpdate. Awake records the start position
 * and the camera-minus-body offsets; LateUpdate then adds each offset to the body on a followed
 * axis and takes the start value on the others. The start position is static, so the last instance
 * to wake sets it for all of them.
 */
#include "level/camFollow.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace tessera {

te::Vector3 camFollow::initialCamPos{0, 0, 0};
static te::StaticReset s_resetCamFollow([] { camFollow::initialCamPos = te::Vector3(0, 0, 0); });

te::Vector3 camFollow::ownPosition() const {
    return isLocal ? transform().localPosition() : transform().position();
}

void camFollow::setOwnPosition(const te::Vector3& p) {
    if (isLocal)
        transform().setLocalPosition(p);
    else
        transform().setPosition(p);
}

void camFollow::Awake() {
    initialCamPos = ownPosition();
    Calculate_Difference();
}

void camFollow::Calculate_Difference() {
    te::GameObject* player = Player.get();
    // With no body, the offsets measured earlier stay as they are.
    if (!player) return;
    const te::Vector3 cam = ownPosition();
    const te::Vector3 body = player->transform().position();
    if (XFollow) Xdiff = cam.x - body.x;
    if (YFollow) Ydiff = cam.y - body.y;
    if (ZFollow) Zdiff = cam.z - body.z;
}

void camFollow::ResetCamera() {
    setOwnPosition(initialCamPos);
    Calculate_Difference();
}

void camFollow::LateUpdate() {
    if (!isFollowing) return;
    te::GameObject* player = Player.get();
    // Without a body the followed axes have nothing to trail; the others still glide home.
    const te::Vector3 body =
        player ? (isLocal ? player->transform().localPosition() : player->transform().position())
               : initialCamPos;
    pos_Final_X = XFollow && player ? body.x + Xdiff : initialCamPos.x;
    pos_Final_Y = YFollow && player ? body.y + Ydiff : initialCamPos.y;
    pos_Final_Z = ZFollow && player ? body.z + Zdiff : initialCamPos.z;
    finalPos = te::Vector3(pos_Final_X, pos_Final_Y, pos_Final_Z);
    // At 60 frames per second and a factor of 1, t is about 0.0167 * 3.5 = 0.058, so roughly 6% of
    // the gap closes per frame. The clamp stops a long frame from overshooting.
    const float t = te::Mathf::Clamp01(te::Time::smoothDeltaTime() * 3.5f * posSmoothFactor);
    setOwnPosition(te::Mathf::Lerp(ownPosition(), finalPos, t));
}

}  // namespace tessera
