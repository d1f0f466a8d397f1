#pragma once

namespace te {

/// What a tween changes: reads its start when the tween starts and writes the value at an eased
/// fraction. The tween checks that its target is alive before any call.
class TweenValue {
public:
    virtual ~TweenValue() = default;
    /// Reads the start value (unless one was given) and, when relative, turns the end into an offset.
    virtual void start(bool relative) = 0;
    /// Writes the value at eased fraction f (0 start, 1 end; outside for overshooting eases).
    virtual void apply(float f) = 0;
    /// Distance from the current value to the end, for speed-based tweens.
    virtual float distance(bool relative) const = 0;
    /// False when it cannot work (a getter or setter missing).
    virtual bool valid() const { return true; }
};

}  // namespace te
