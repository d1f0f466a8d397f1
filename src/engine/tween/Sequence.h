#pragma once
// A timeline of tweens and callbacks, played as one tween:
//
//   te::Sequence s = te::Sequence::create();
//   s.append(te::TransformTween::move(coin, ring, 0.4f).setDelay(0.1f))   // 0 … 0.5 s
//    .append(te::TransformTween::move(coin, dest, 0.6f).setEase(te::Ease::InQuad))  // 0.5 … 1.1 s
//    .join(te::TransformTween::scale(coin, 0.5f, 0.6f))                    // with the previous one
//    .appendCallback([] { done(); });
//
// A nested tween's delay is part of its place on the timeline. Add every part before the sequence's
// first frame; a nested tween is then driven by the sequence only (its own handle's controls are
// ignored). A part whose target is destroyed stops moving; the rest of the sequence goes on.
// Sequence settings (delay, ease, loops, clock, callbacks) are those of Tween; the ease of a
// sequence is Linear unless set.
#include <functional>

#include "engine/tween/Tween.h"

namespace te {

/// A handle to a sequence; also a Tween handle for the settings and controls.
class Sequence : public Tween {
public:
    /// A handle to nothing.
    Sequence() = default;
    /// An empty sequence on the current scene's TweenSystem; it plays from the next frame.
    static Sequence create();

    /// Adds `t` at the end of the timeline.
    Sequence& append(const Tween& t);
    /// Adds `t` at the start time of the part added last (they play together).
    Sequence& join(const Tween& t);
    /// Adds `t` at `atSeconds` from the start, whatever the timeline holds there.
    Sequence& insert(float atSeconds, const Tween& t);
    /// Lengthens the timeline by `seconds` of nothing at the end.
    Sequence& appendInterval(float seconds);
    /// Moves every part `seconds` later.
    Sequence& prependInterval(float seconds);
    /// Calls fn when the timeline reaches its current end.
    Sequence& appendCallback(std::function<void()> fn);
    /// Calls fn when the timeline reaches `atSeconds`.
    Sequence& insertCallback(float atSeconds, std::function<void()> fn);

private:
    Sequence(uint32_t slot, uint64_t serial) : Tween(slot, serial) {}
    TweenCore* buildCore(const char* what) const;
};

}  // namespace te
