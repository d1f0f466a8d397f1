#pragma once
// Trails the camera after a followed body along chosen axes, with smoothing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

namespace te {
class GameObject;
}

namespace tessera {

class camFollow : public te::Component {
public:
    /// The camera position recorded when the component was created, shared by every instance.
    static te::Vector3 initialCamPos;

    te::Ref<te::GameObject> Player;
    bool isLocal = false;
    bool XFollow = false, YFollow = false, ZFollow = false;
    bool isFollowing = true;
    float posSmoothFactor = 1;

    void Awake() override;
    void LateUpdate() override;
    /// Records the camera-minus-body offset of each followed axis.
    void Calculate_Difference();
    /// Puts the camera back at initialCamPos and records the offsets again.
    void ResetCamera();

private:
    float Xdiff = 0, Ydiff = 0, Zdiff = 0;
    float pos_Final_X = 0, pos_Final_Y = 0, pos_Final_Z = 0;
    te::Vector3 finalPos{0, 0, 0};

    te::Vector3 ownPosition() const;
    void setOwnPosition(const te::Vector3& p);
};

}  // namespace tessera
