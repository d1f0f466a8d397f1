#pragma once
#include "engine/ui/Button.h"

namespace te {

/// The full-screen touch area beneath every other widget: it gets the press, the release and the
/// click of every touch that no widget above takes, wherever it lies in the hierarchy and
/// whatever its rectangle. Its own graphics (if any) never stop a press.
class TouchDetector : public Button {
public:
    // Play takes every touch at once; only windows wait before they listen.
    TouchDetector() { appearGuard = 0; }
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace te
