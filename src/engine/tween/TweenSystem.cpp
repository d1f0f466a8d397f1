/*
 * Plays the scene's tweens: onUpdate() advances each top-level tween, and a sequence moves its own
 * parts. A step goes through advance(), which uses up the delay and starts the tween, then
 * moveTo(), which walks loop by loop forward or backward, and render(), which writes a value or
 * moves the parts through partGoTo() and goTo(). User callbacks may kill or make tweens at many
 * points, so the killed flag is tested again after them. Killing only marks a tween; compact()
 * frees the slots at the end of the update, which keeps references on the call stack valid.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace te {

namespace {
uint64_t g_nextSerial = 0;                 // never reused, so a stale handle cannot reach a new tween
constexpr double kEps = 1e-6;              // sums of frame times are not exact
constexpr int kMaxLoopsPerFrame = 100000;  // a guard for tiny loops against a long frame

// The callback is moved out while it runs, so that it may replace itself through its handle;
// it goes back unless it did.
void call(std::function<void()>& slot) {
    if (!slot) return;
    std::function<void()> fn = std::move(slot);
    slot = nullptr;
    fn();
    if (!slot) slot = std::move(fn);
}
}  // namespace

TweenSystem::TweenSystem(Scene& scene) : m_scene(scene) {
    // Slot 0 stays empty, because 0 means "no parent" in a core and "callback" in a part.
    m_slots.emplace_back();
}

TweenSystem::~TweenSystem() = default;

TweenCore& TweenSystem::create(bool sequence, uint32_t& slot) {
    if (!m_free.empty()) {
        slot = m_free.back();
        m_free.pop_back();
    } else {
        slot = static_cast<uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    auto& p = m_slots[slot];
    // Cores live on the heap, so a TweenCore& held by a caller stays valid when a callback makes a
    // tween and m_slots grows. A reused core was already reset by release().
    if (!p) p = std::make_unique<TweenCore>();
    TweenCore& t = *p;
    t.serial = ++g_nextSerial;
    t.isSequence = sequence;
    t.ease = sequence ? Ease::Linear : Easing::kDefault;
    // onUpdate() skips a tween in the frame it was made, which leaves the rest of that frame to
    // set it up.
    t.createdFrame = m_scene.clock().frameCount;
    m_active.push_back(slot);
    return t;
}

TweenCore* TweenSystem::resolve(uint32_t slot, uint64_t serial) {
    if (!serial || slot >= m_slots.size()) return nullptr;
    TweenCore* t = m_slots[slot].get();
    // A killed tween keeps its serial until its slot is released, so the flag must be tested too.
    return t && t->serial == serial && !t->killed ? t : nullptr;
}

bool TweenSystem::targetAlive(const TweenCore& t) {
    return !t.hasTarget || t.target.get() != nullptr;
}

size_t TweenSystem::activeCount() const {
    size_t n = 0;
    for (auto& p : m_slots) n += p && p->serial && !p->killed ? 1 : 0;
    return n;
}

int TweenSystem::killAll(const Object* target, bool complete) {
    const Ref<Object> ref(const_cast<Object*>(target));
    int n = 0;
    // The size is read again on each pass and elements are reached by index, since onKill may make
    // tweens and grow m_active.
    for (size_t i = 0; i < m_active.size(); ++i) {
        TweenCore* t = at(m_active[i]);
        if (t && !t->killed && !t->parent && t->hasTarget && t->target == ref) {
            kill(*t, complete);
            ++n;
        }
    }
    return n;
}

bool TweenSystem::isTweening(const Object* target) const {
    const Ref<Object> ref(const_cast<Object*>(target));
    for (uint32_t s : m_active) {
        const TweenCore* t = m_slots[s].get();
        if (t && !t->killed && !t->parent && t->hasTarget && t->target == ref && targetAlive(*t)) return true;
    }
    return false;
}

// ---- the frame ----

void TweenSystem::onUpdate(float dt, float unscaledDt) {
    const int frame = m_scene.clock().frameCount;
    m_updating = true;
    const size_t n = m_active.size();  // tweens made during this pass move from the next frame
    for (size_t i = 0; i < n; ++i) {
        TweenCore* t = m_slots[m_active[i]].get();
        if (!t || t->killed || t->parent || t->createdFrame == frame) continue;
        // Comes before the playing test, so that a paused tween is also dropped when its target is
        // gone.
        if (!targetAlive(*t)) {
            drop(*t);
            continue;
        }
        if (!t->playing) continue;
        advance(*t, t->ignoreTimeScale ? unscaledDt : dt);
    }
    m_updating = false;
    compact();
}

void TweenSystem::advance(TweenCore& t, double dt) {
    if (!t.delayDone) {
        t.elapsedDelay += dt;
        if (t.elapsedDelay + kEps < t.delay) return;
        // With a delay of 1, 0.98 already waited and a frame of 0.05, the tween gets 0.03. The
        // tolerance above can let the wait end slightly early, hence the lower bound of 0.
        dt = std::max(0.0, t.elapsedDelay - t.delay);  // the rest of the frame goes to the tween
        t.delayDone = true;
    }
    if (!t.started) {
        startup(t);
        if (t.killed) return;
    }
    if (t.backwards) {
        moveTo(t, t.time - dt, true);
        // Reaching the start only pauses: auto-kill applies to finishing forward, so the tween can
        // be played again.
        if (!t.killed && t.time <= 0) t.playing = false;
    } else {
        moveTo(t, t.time + dt, true);
    }
}

void TweenSystem::startup(TweenCore& t) {
    // Set before onStart runs, so that a goTo() made from that callback does not start the tween a
    // second time.
    t.started = true;
    t.delayDone = true;
    if (t.value && targetAlive(t)) {
        if (t.speedBased) {
            const double speed = t.duration;
            // A speed of 6.5 over a distance of 13 gives 2 seconds. From here on the duration is a
            // time, so the flag is cleared to keep it from being divided again.
            t.duration = speed > 0 ? t.value->distance(t.relative) / speed : 0.0;
            t.speedBased = false;
        }
        t.value->start(t.relative);
    }
    call(t.onStart);
}

void TweenSystem::goTo(TweenCore& t, double time, bool callbacks) {
    if (t.killed) return;
    if (!targetAlive(t)) {
        if (!t.parent) drop(t);  // a nested part stays inert; its sequence goes on
        return;
    }
    if (!t.started) {
        // A jump counts the delay as waited.
        t.elapsedDelay = t.delay;
        startup(t);
        if (t.killed) return;
    }
    moveTo(t, time, callbacks);
}

void TweenSystem::moveTo(TweenCore& t, double time, bool callbacks) {
    time = std::clamp(time, 0.0, t.fullDuration());
    // Equal times still go forward, so a first step of zero seconds writes the start value. A
    // complete tween is excepted, or its completion callbacks would run again on each such call.
    if (time >= t.time && !(time == t.time && t.complete))
        walkForward(t, time, callbacks);
    else if (time < t.time)
        walkBackward(t, time, callbacks);
}

void TweenSystem::walkForward(TweenCore& t, double to, bool callbacks) {
    const double dur = t.duration;
    if (dur <= 0) {  // zero length: straight to the end
        render(t, 0, 0, 0, callbacks);
        if (t.killed) return;
        t.time = 0;
        // An endless tween of zero length also counts one loop and finishes, as it would otherwise
        // never get past time 0.
        t.completedLoops = std::max(t.loops, 1);
        if (callbacks) call(t.onUpdate);
        if (t.killed) return;
        if (callbacks) call(t.onStepComplete);
        if (!t.killed) finish(t, callbacks);
        return;
    }
    // One pass per loop touched. With loops of 1 second, going from 0.9 to 2.3 renders at 1, 2 and
    // 2.3, with two onStepComplete calls and one onUpdate in the last pass. If the guard runs out,
    // the tween stays at the loop it reached and the remaining time is lost.
    for (int guard = 0; guard < kMaxLoopsPerFrame; ++guard) {
        const double loopStart = t.loop * dur, loopEnd = loopStart + dur;
        const double segEnd = std::min(to, loopEnd);
        render(t, t.loop, t.time - loopStart, segEnd - loopStart, callbacks);
        t.time = segEnd;
        if (t.killed) return;
        const bool reachedEnd = segEnd + kEps >= loopEnd;
        const bool last = to <= loopEnd + kEps;
        if (last && callbacks) {
            call(t.onUpdate);
            if (t.killed) return;
        }
        if (!reachedEnd) return;
        // Snaps to the exact boundary, so that rounding does not build up over many loops.
        t.time = loopEnd;
        t.completedLoops = t.loop + 1;
        if (callbacks) {
            call(t.onStepComplete);
            if (t.killed) return;
        }
        if (t.loops >= 0 && t.completedLoops >= t.loops) {
            finish(t, callbacks);
            return;
        }
        ++t.loop;
        if (t.isSequence && t.loopType == LoopType::Restart) {
            // Going back also clears the parts' complete flags; sequenceGoTo() skips complete
            // parts, so they would not play again. Yoyo needs no reset, as its next loop runs back
            // from the end.
            sequenceGoTo(t, dur, 0, false);  // parts back to their start for the next loop
            t.freshLoop = true;
            if (t.killed) return;
        }
        if (last) return;  // the next loop's first frame writes its values
    }
}

void TweenSystem::walkBackward(TweenCore& t, double to, bool callbacks) {
    const double dur = t.duration;
    t.complete = false;
    if (dur <= 0) {
        if (t.value && targetAlive(t)) t.value->apply(0);
        t.time = 0;
        t.completedLoops = 0;
        return;
    }
    for (int guard = 0; guard < kMaxLoopsPerFrame; ++guard) {
        const double loopStart = t.loop * dur;
        const double segEnd = std::max(to, loopStart);
        // Sequence callbacks stay silent on the way back, and so do onStepComplete and onComplete;
        // only onUpdate is called, once at the end.
        render(t, t.loop, t.time - loopStart, segEnd - loopStart, false);
        t.time = segEnd;
        if (t.killed) return;
        if (t.loop == 0 || to + kEps >= loopStart) break;
        --t.loop;
        // The earlier loop ended with its parts at their end, so they are put there before being
        // played back.
        if (t.isSequence && t.loopType == LoopType::Restart) sequenceGoTo(t, 0, dur, false);
        if (t.killed) return;
    }
    t.completedLoops = t.loop;
    // Back at the start, callbacks at time 0 are due again.
    if (to <= kEps) t.freshLoop = true;
    if (callbacks) call(t.onUpdate);
}

void TweenSystem::render(TweenCore& t, int loop, double fromPos, double toPos, bool callbacks) {
    const double dur = t.duration;
    fromPos = std::clamp(fromPos, 0.0, std::max(dur, 0.0));
    toPos = std::clamp(toPos, 0.0, std::max(dur, 0.0));
    const bool reversed = t.loopType == LoopType::Yoyo && loop % 2 == 1;
    if (!t.isSequence) {
        if (!t.value) return;  // callers checked the target: destruction waits for the frame's end
        // Only the end position matters for a value; fromPos serves sequences, which must know
        // which callbacks lie between.
        float f = dur > 0 ? static_cast<float>(toPos / dur) : 1.0f;
        // Mirrored before easing, so the way back retraces the same curve: a quarter into an odd
        // loop gives f = 0.75.
        if (reversed) f = 1.0f - f;
        t.value->apply(Easing::evaluate(t.ease, f));
        return;
    }
    if (reversed) {
        // In a loop of 2 seconds, a step from 0.2 to 0.5 becomes 1.8 to 1.5, which takes the
        // backward branch of sequenceGoTo().
        fromPos = dur - fromPos;
        toPos = dur - toPos;
    }
    if (t.ease != Ease::Linear && dur > 0) {
        // Clamped because a curve may leave the range 0 to 1, while the timeline has nothing
        // outside it.
        fromPos = std::clamp(Easing::evaluate(t.ease, static_cast<float>(fromPos / dur)) * dur, 0.0, dur);
        toPos = std::clamp(Easing::evaluate(t.ease, static_cast<float>(toPos / dur)) * dur, 0.0, dur);
    }
    sequenceGoTo(t, fromPos, toPos, callbacks);
}

void TweenSystem::sequenceGoTo(TweenCore& s, double from, double to, bool callbacks) {
    // Forward, parts run in the order they were added, so a part that starts where another ends
    // reads the value that one left; backward, in reverse order.
    if (to >= from) {
        const bool fresh = s.freshLoop;
        s.freshLoop = false;
        for (size_t i = 0; i < s.parts.size(); ++i) {
            const double at = s.parts[i].at;
            // Parts are kept in the order added, not by time, so a later entry may still be due
            // and the loop must go on.
            if (at > to + kEps) continue;
            if (!s.parts[i].slot) {
                // The start of a step is excluded, since the step before ran what lies there: a
                // callback at 0.5 runs in 0.48 to 0.5 but not in 0.5 to 0.52. The first step of a
                // loop has no step before it, so it includes its start.
                if (callbacks && (at > from + kEps || (fresh && at >= from - kEps))) {
                    call(s.parts[i].callback);
                    if (s.killed) return;
                }
                continue;
            }
            TweenCore* c = resolve(s.parts[i].slot, s.parts[i].serial);
            // A complete part is left alone, so it does not overwrite what later parts do to the
            // same value.
            if (!c || c->complete) continue;
            partGoTo(*c, to - at, callbacks);
            if (s.killed) return;
        }
        return;
    }
    for (size_t i = s.parts.size(); i-- > 0;) {
        const double at = s.parts[i].at;
        if (!s.parts[i].slot) {
            if (callbacks && at >= to - kEps && at < from - kEps) {
                call(s.parts[i].callback);
                if (s.killed) return;
            }
            continue;
        }
        TweenCore* c = resolve(s.parts[i].slot, s.parts[i].serial);
        // A part that never started has written nothing, so there is nothing to take back.
        if (!c || !c->started) continue;
        // A part that begins after the new position returns to its own start.
        partGoTo(*c, std::max(0.0, to - at), callbacks);
        if (s.killed) return;
    }
}

void TweenSystem::partGoTo(TweenCore& c, double localTime, bool callbacks) {
    if (!targetAlive(c)) return;
    double time = localTime - c.delay;
    if (time < 0) {
        // Still in its delay: starting it now would read its start value too early. A part that
        // had started goes back to time 0 instead.
        if (!c.started) return;
        time = 0;
    }
    goTo(c, time, callbacks);
}

void TweenSystem::finish(TweenCore& t, bool callbacks) {
    t.complete = true;
    if (!t.parent) t.playing = false;
    if (callbacks) {
        call(t.onComplete);
        if (t.killed) return;
    }
    // Finished parts stay alive, since their sequence may loop or play backwards; they are killed
    // with it.
    if (!t.parent && t.autoKill) kill(t, false);
}

// ---- control ----

void TweenSystem::kill(TweenCore& t, bool complete) {
    if (t.killed) return;
    if (complete && t.loops >= 0 && !t.complete && targetAlive(t)) {
        goTo(t, t.fullDuration(), true);  // may kill it already (auto-kill)
        if (t.killed) return;
    }
    // Set before any callback, so a kill() made from onKill returns at once. Parts are killed
    // first, so their onKill runs before the sequence's own.
    t.killed = true;
    m_needsCompact = true;
    for (const TweenCore::Part& p : t.parts)
        if (TweenCore* c = resolve(p.slot, p.serial)) kill(*c, false);
    call(t.onKill);  // slots are freed only between frames: callers up the stack may hold it
}

void TweenSystem::drop(TweenCore& t) {
    // No callbacks: they may well point into the object that is gone.
    t.killed = true;
    m_needsCompact = true;
    for (const TweenCore::Part& p : t.parts)
        if (TweenCore* c = resolve(p.slot, p.serial)) drop(*c);
}

void TweenSystem::rewind(TweenCore& t, bool pause) {
    // The tween stays marked as started, so playing it again waits for the delay but neither reads
    // the start value anew nor calls onStart.
    if (t.started && targetAlive(t)) walkBackward(t, 0, false);
    t.elapsedDelay = 0;
    t.delayDone = t.delay <= 0;
    t.complete = false;
    t.freshLoop = true;
    t.backwards = false;
    t.playing = !pause;
}

double TweenSystem::partLength(const TweenCore& t) {
    // A delay of 0.5 and three loops of 1 second take 3.5. The delay counts once, not per loop.
    return t.delay + t.duration * std::max(t.loops, 1);
}

bool TweenSystem::nest(TweenCore& seq, uint32_t seqSlot, uint32_t childSlot, uint64_t childSerial,
                       double at) {
    TweenCore* c = resolve(childSlot, childSerial);
    if (!c) {
        Log::warning(
            "Sequence: the tween to add is gone (killed or finished); make it just before adding it");
        return false;
    }
    if (seq.started) {
        Log::warning("Sequence: it has started already; add every part before its first frame");
        return false;
    }
    if (seq.parent) {
        Log::warning("Sequence: it is inside another sequence already; fill it before nesting it");
        return false;
    }
    if (c->parent || c->started) {
        Log::warning("Sequence: the tween to add is already in a sequence or playing; add a new one");
        return false;
    }
    for (uint32_t s = seqSlot; s; s = m_slots[s]->parent) {
        if (s == childSlot) {
            Log::warning("Sequence: a sequence cannot contain itself");
            return false;
        }
    }
    if (c->loops < 0) {
        Log::warning("Sequence: a nested tween cannot loop for ever; it plays one loop");
        c->loops = 1;
    }
    if (c->speedBased) {  // the timeline needs its length now
        const double speed = c->duration;
        // Measured from the value as it is at nesting; a speed of 4 over a distance of 10 gives
        // 2.5 seconds.
        c->duration =
            speed > 0 && c->value && targetAlive(*c) ? c->value->distance(c->relative) / speed : 0.0;
        c->speedBased = false;
    }
    // From now on onUpdate() passes over the child and only the sequence moves it.
    c->parent = seqSlot;
    c->playing = true;
    seq.parts.push_back({at, childSlot, childSerial, {}});
    seq.lastInsertAt = at;
    // The length only grows: a part of 3.5 seconds placed at 1 needs 4.5, and a shorter one
    // changes nothing.
    seq.duration = std::max(seq.duration, at + partLength(*c));
    // Nothing was killed, but the child has to leave the list of top-level tweens.
    m_needsCompact = true;
    return true;
}

// ---- storage ----

void TweenSystem::release(uint32_t slot) {
    TweenCore& t = *m_slots[slot];
    // Compares serials directly, because resolve() gives null for killed parts. A slot that has
    // passed to another tween does not match and is left alone. This must come before the reset
    // below, which clears the parts.
    for (const TweenCore::Part& p : t.parts)
        if (p.slot && p.slot < m_slots.size() && m_slots[p.slot] && m_slots[p.slot]->serial == p.serial)
            release(p.slot);
    t = TweenCore{};  // keeps the allocation for the next tween
    m_free.push_back(slot);
}

void TweenSystem::compact() {
    if (!m_needsCompact) return;
    m_needsCompact = false;
    size_t w = 0;
    for (size_t i = 0; i < m_active.size(); ++i) {
        const uint32_t s = m_active[i];
        TweenCore& t = *m_slots[s];
        // A killed part is not released here but through its sequence; a living part just leaves
        // the list and keeps its slot.
        if (t.killed && !t.parent) {
            release(s);
        } else if (!t.killed && !t.parent) {
            m_active[w++] = s;
        }
    }
    m_active.resize(w);
}

}  // namespace te
