#pragma once
// Tweens: a value moved from where it is to an end value over time, on the scene's TweenSystem.
//
//   // Any value, through a getter and a setter; ends when `owner` (an object or component) is destroyed.
//   te::Tween t = te::Tween::to(owner, [this] { return amount; }, [this](float v) { amount = v; },
//                               100.0f, 1.5f)
//                     .setDelay(1).setEase(te::Ease::Linear).onUpdate([this] { refreshLabel(); });
//   t.kill();  // leaves the value where it is; safe on a finished or killed tween
//
// Transform shortcuts are in TransformTween.h, timelines in Sequence.h. Start values (and, for
// speed-based and relative tweens, the length and the end) are read when the delay is over.
// Settings that shape the timeline (delay, loops, speed, relative) are taken only before the
// tween's first frame and before it is added to a sequence; later calls are logged and ignored.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/tween/Easing.h"
#include "engine/tween/LerpValue.h"
#include "engine/tween/TweenCore.h"

namespace te {

class Object;
class TweenSystem;

/// A handle to a tween or sequence. It is cheap to copy; once the tween is killed or finished
/// every call on it does nothing and isActive() is false.
class Tween {
public:
    /// A handle to nothing.
    Tween() = default;

    /// Tweens a value of type T (float, Vector2, Vector3, Vector4, Color, Quaternion) from what
    /// `getter` returns to `end` over `duration` seconds, writing it with `setter`. The tween ends,
    /// without calling anything, when `target` is destroyed; pass the object that owns the value.
    template <class T, class G, class S>
    static Tween to(Object* target, G&& getter, S&& setter, const T& end, float duration) {
        return make(
            target,
            std::make_unique<LerpValue<T>>(typename LerpValue<T>::Getter(std::forward<G>(getter)),
                                           typename LerpValue<T>::Setter(std::forward<S>(setter)), end),
            duration);
    }
    /// The same without a target: the value's owner must outlive the tween or kill it.
    template <class T, class G, class S>
    static Tween to(G&& getter, S&& setter, const T& end, float duration) {
        return to<T>(nullptr, std::forward<G>(getter), std::forward<S>(setter), end, duration);
    }
    /// A tween of any TweenValue (modules with values of their own kinds).
    static Tween make(Object* target, std::unique_ptr<TweenValue> value, float duration);
    /// Calls fn once after `delay` seconds (of the real clock when ignoreTimeScale).
    static Tween delayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false);
    /// Kills every tween whose target is `target`; returns how many.
    static int killAll(const Object* target, bool complete = false);
    /// True while a tween with this target is alive.
    static bool isTweening(const Object* target);

    // Set-up. Each returns the handle, to chain.
    /// Seconds to wait before the first loop (only the first).
    Tween& setDelay(float seconds);
    /// Easing of each loop; tweens start with Easing::kDefault (out-quad), sequences with Linear.
    Tween& setEase(Ease e);
    /// Number of loops, -1 for ever; Yoyo plays every second loop backwards.
    Tween& setLoops(int loops, LoopType type = LoopType::Restart);
    /// Reads the duration as a speed in units per second (degrees for rotations); the length
    /// becomes distance / speed when the tween starts.
    Tween& setSpeedBased(bool on = true);
    /// Reads the end value as an offset from the start value.
    Tween& setRelative(bool on = true);
    /// Moves on the real clock, unaffected by the time scale.
    Tween& setIgnoreTimeScale(bool on = true);
    /// When false the tween stays after it completes (to play backwards, rewind or restart) until killed.
    Tween& setAutoKill(bool on);
    /// The object whose destruction ends the tween (null: none).
    Tween& setTarget(Object* target);
    /// Starts from `value` instead of the value found at start; T must be the tween's value type.
    template <class T>
    Tween& from(const T& value) {
        TweenValue* base = valueForSetup();
        if (auto* v = dynamic_cast<LerpValue<T>*>(base))
            v->setFrom(value);
        else if (base)
            warnFromType();
        return *this;
    }

    /// Called once when the delay is over, before the first value is written.
    Tween& onStart(std::function<void()> fn);
    /// Called every frame the tween moves, after the value is written.
    Tween& onUpdate(std::function<void()> fn);
    /// Called at the end of every loop.
    Tween& onStepComplete(std::function<void()> fn);
    /// Called when the last loop ends (never for endless loops).
    Tween& onComplete(std::function<void()> fn);
    /// Called when the tween is killed, finished or not (not when its target is destroyed).
    Tween& onKill(std::function<void()> fn);

    // Control. Every call is safe on a killed or finished tween.
    /// Ends the tween; the value stays where it is unless `complete`, which first jumps to the end
    /// and calls the completion callbacks (not for endless loops).
    void kill(bool complete = false);
    /// Jumps to the end with callbacks (ignored for endless loops).
    void complete();
    void pause();
    void play();
    /// Plays towards the end (undoes playBackwards).
    void playForward();
    /// Plays back towards the start and pauses there (the value as at the start).
    void playBackwards();
    /// Back to the start values, delay included, and plays again.
    void restart();
    /// Back to the start values and paused.
    void rewind();
    /// Moves to `seconds` (all loops, delay excluded), writing the value there.
    void goTo(float seconds, bool andPlay = false);

    // State.
    /// Alive: not killed, not finished, target (if any) not destroyed.
    bool isActive() const;
    /// Alive, not paused and not complete.
    bool isPlaying() const;
    bool isComplete() const;
    /// Length of one loop, or of all when includeLoops (infinity for endless loops); delay excluded.
    float duration(bool includeLoops = true) const;
    /// Seconds played, of all loops or of the current one.
    float elapsed(bool includeLoops = true) const;
    int completedLoops() const;
    explicit operator bool() const { return isActive(); }
    bool operator==(const Tween& o) const { return m_serial == o.m_serial; }

protected:
    friend class Sequence;
    Tween(uint32_t slot, uint64_t serial) : m_slot(slot), m_serial(serial) {}
    static TweenSystem* system();
    TweenCore* core() const;
    /// The core when settings may still change (not started, not nested), else logs and null.
    TweenCore* setupCore(const char* what) const;
    TweenValue* valueForSetup() const;
    static void warnFromType();

    uint32_t m_slot = 0;
    uint64_t m_serial = 0;
};

}  // namespace te
