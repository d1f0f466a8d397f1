#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/tween/TweenCore.h"

namespace te {

class Scene;
class Object;

/// Runs the scene's tweens in phase 3 of the frame: tweens on the game clock by the scaled frame
/// time, those that ignore the time scale by the real one. A tween made during a frame first moves
/// in the next frame, so it ends `delay + duration` after the clock time it was made at.
class TweenSystem : public SceneSystem {
public:
    explicit TweenSystem(Scene& scene);
    ~TweenSystem() override;

    /// Before the other systems' onUpdate, so that they see this frame's values.
    int order() const override { return -10; }
    void onUpdate(float dt, float unscaledDt) override;

    /// Live tweens and sequences, nested ones included.
    size_t activeCount() const;
    /// Kills every top-level tween whose target is `target` (completing them first when asked).
    int killAll(const Object* target, bool complete = false);
    /// True while a live tween has this target.
    bool isTweening(const Object* target) const;

    // For Tween and Sequence handles.
    /// A new tween slot; its serial identifies it for as long as the process runs.
    TweenCore& create(bool sequence, uint32_t& slot);
    /// The live tween in `slot` with this serial, or nullptr.
    TweenCore* resolve(uint32_t slot, uint64_t serial);
    TweenCore* at(uint32_t slot) { return slot < m_slots.size() ? m_slots[slot].get() : nullptr; }
    /// Ends a tween and its nested ones; with `complete` it first jumps to its end with callbacks.
    void kill(TweenCore& t, bool complete);
    /// Moves to `time` (seconds of all loops, delay excluded), writing values and calling callbacks.
    void goTo(TweenCore& t, double time, bool callbacks);
    /// Values back to the start, delay to run again; plays unless `pause`.
    void rewind(TweenCore& t, bool pause);
    /// Adds a tween to a sequence at `at` seconds; false (and logged) when it cannot be nested.
    bool nest(TweenCore& seq, uint32_t seqSlot, uint32_t childSlot, uint64_t childSerial, double at);
    /// The full length of a nested part: delay and every loop.
    static double partLength(const TweenCore& t);
    /// The target is alive or there is none.
    static bool targetAlive(const TweenCore& t);

private:
    void advance(TweenCore& t, double dt);
    void startup(TweenCore& t);
    /// goTo without the checks, for callers that made them.
    void moveTo(TweenCore& t, double time, bool callbacks);
    void walkForward(TweenCore& t, double to, bool callbacks);
    void walkBackward(TweenCore& t, double to, bool callbacks);
    void render(TweenCore& t, int loop, double fromPos, double toPos, bool callbacks);
    void sequenceGoTo(TweenCore& s, double from, double to, bool callbacks);
    void partGoTo(TweenCore& child, double localTime, bool callbacks);
    void finish(TweenCore& t, bool callbacks);
    /// Ends a tween whose target is gone, calling nothing.
    void drop(TweenCore& t);
    void release(uint32_t slot);
    void compact();

    Scene& m_scene;
    std::vector<std::unique_ptr<TweenCore>> m_slots;  // slot 0 is never used
    std::vector<uint32_t> m_free;
    std::vector<uint32_t> m_active;  // top-level tweens in creation order
    bool m_updating = false;
    bool m_needsCompact = false;
};

}  // namespace te
