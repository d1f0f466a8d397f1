#pragma once
// A short notice at the bottom of the screen that goes by itself: the answer to a press whose
// result has no window of its own (a sign-in, a restore). It stands above every window.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace te {
class GameObject;
class Text;
}  // namespace te

namespace tessera {

class Velo_Events;
class ScreenKit;

class Toast : public te::Component {
public:
    te::Ref<Velo_Events> window;  ///< the notice's group, hidden between notices
    te::Ref<te::Text> label;
    float duration = 1.8f;  ///< seconds on screen before it fades

    /// Shows `text` (already in the device language) for `duration` seconds; a notice shown while
    /// another is up replaces it and starts its time again.
    void Show(const std::string& text);
    bool shown() const;
    const std::string& text() const;

    /// Builds the notice on `canvas` with a Toast on its holder.
    static Toast& Build(const ScreenKit& kit, te::GameObject& canvas);
};

}  // namespace tessera
