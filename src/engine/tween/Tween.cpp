/*
 * Turns a slot and serial pair into a tween's state on each use, then edits that state or hands
 * the work to TweenSystem. make() takes a slot and fills in value, length and target; the system
 * plays the frames. Settings that shape the timeline pass setupCore(), which refuses them once the
 * tween has started or been nested, while callbacks and flags such as auto-kill need only core().
 * Control calls pass topLevel(), so a sequence's part is not moved alone. When a handle no longer
 * resolves, the call does nothing.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenSystem.h"

namespace te {

TweenSystem* Tween::system() {
    Scene* s = Scene::current();
    return s ? &s->system<TweenSystem>() : nullptr;
}

// The pointer is looked up for each call and not stored, because the slot can later serve another
// tween. Serial 0 marks the empty handle.
TweenCore* Tween::core() const {
    if (!m_serial) return nullptr;
    Scene* s = Scene::current();
    TweenSystem* sys = s ? s->findSystem<TweenSystem>() : nullptr;
    return sys ? sys->resolve(m_slot, m_serial) : nullptr;
}

// A dead handle gives null silently; a started or nested tween gives null with a warning. A
// sequence adds up its length when a part is nested, so a later change of delay or loops would not
// reach its timeline.
TweenCore* Tween::setupCore(const char* what) const {
    TweenCore* c = core();
    if (!c) return nullptr;
    if (c->parent || c->started) {
        Log::warning(
            "Tween: {} ignored: the tween has started or is in a sequence; set it up right after making it",
            what);
        return nullptr;
    }
    return c;
}

// Sequences and delayed calls hold no value, so they give null here as well and from() does
// nothing.
TweenValue* Tween::valueForSetup() const {
    TweenCore* c = setupCore("from");
    return c ? c->value.get() : nullptr;
}

void Tween::warnFromType() {
    Log::warning(
        "Tween: from ignored: its value is not of the tween's type (a Vector3 for positions and scales)");
}

Tween Tween::make(Object* target, std::unique_ptr<TweenValue> value, float duration) {
    TweenSystem* sys = system();
    if (!sys) {
        Log::error("Tween: no scene is current; create the Scene before making tweens");
        return {};
    }
    // A null value is allowed, since delayedCall() passes one. The check comes before create(), so
    // a refused tween takes no slot.
    if (value && !value->valid()) {
        Log::error("Tween: the getter or the setter is empty; pass both");
        return {};
    }
    uint32_t slot = 0;
    TweenCore& c = sys->create(false, slot);
    c.value = std::move(value);
    // Zero, negative, infinite and NaN lengths all become 0, which plays as a single step to the
    // end.
    c.duration = std::isfinite(duration) && duration > 0 ? duration : 0.0;
    if (target) {
        c.target.reset(target);
        // Kept apart from the reference, which reads null once the target is destroyed; the flag
        // tells that case from a tween that never had a target.
        c.hasTarget = true;
    }
    return Tween(slot, c.serial);
}

// A tween of zero length without a value: its first step after the delay completes it, and that
// runs fn.
Tween Tween::delayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    Tween t = make(nullptr, nullptr, 0);
    t.setDelay(delay).setIgnoreTimeScale(ignoreTimeScale).onComplete(std::move(fn));
    return t;
}

int Tween::killAll(const Object* target, bool complete) {
    Scene* s = Scene::current();
    TweenSystem* sys = s ? s->findSystem<TweenSystem>() : nullptr;
    return sys && target ? sys->killAll(target, complete) : 0;
}

bool Tween::isTweening(const Object* target) {
    Scene* s = Scene::current();
    TweenSystem* sys = s ? s->findSystem<TweenSystem>() : nullptr;
    return sys && target && sys->isTweening(target);
}

// ---- set-up ----

Tween& Tween::setDelay(float seconds) {
    if (TweenCore* c = setupCore("setDelay")) {
        c->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f;
        // Must follow the delay, or advance() would wait for a delay of 0 or skip a real one.
        c->delayDone = c->delay <= 0;
    }
    return *this;
}

Tween& Tween::setEase(Ease e) {
    // Taken even while playing; the next step evaluates the new curve at the same position, so the
    // value may jump.
    if (TweenCore* c = core()) c->ease = e;
    return *this;
}

Tween& Tween::setLoops(int loops, LoopType type) {
    if (TweenCore* c = setupCore("setLoops")) {
        if (loops == 0 || loops < -1) {
            Log::warning("Tween: setLoops({}) ignored: give a count of 1 or more, or -1 for ever", loops);
            return *this;
        }
        c->loops = loops;
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::setSpeedBased(bool on) {
    if (TweenCore* c = setupCore("setSpeedBased")) {
        if (c->isSequence) {
            Log::warning("Tween: setSpeedBased ignored: a sequence has no speed");
            return *this;
        }
        c->speedBased = on;
    }
    return *this;
}

Tween& Tween::setRelative(bool on) {
    if (TweenCore* c = setupCore("setRelative")) c->relative = on;
    return *this;
}

Tween& Tween::setIgnoreTimeScale(bool on) {
    // Read only for top-level tweens; a part gets its time from its sequence.
    if (TweenCore* c = core()) c->ignoreTimeScale = on;
    return *this;
}

Tween& Tween::setAutoKill(bool on) {
    // Read when the tween finishes, so turning it on later does not by itself remove one that is
    // already complete.
    if (TweenCore* c = core()) c->autoKill = on;
    return *this;
}

Tween& Tween::setTarget(Object* target) {
    if (TweenCore* c = core()) {
        c->target.reset(target);
        c->hasTarget = target != nullptr;
    }
    return *this;
}

Tween& Tween::onStart(std::function<void()> fn) {
    if (TweenCore* c = core()) c->onStart = std::move(fn);
    return *this;
}
Tween& Tween::onUpdate(std::function<void()> fn) {
    if (TweenCore* c = core()) c->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::onStepComplete(std::function<void()> fn) {
    if (TweenCore* c = core()) c->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::onComplete(std::function<void()> fn) {
    if (TweenCore* c = core()) c->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::onKill(std::function<void()> fn) {
    if (TweenCore* c = core()) c->onKill = std::move(fn);
    return *this;
}

// ---- control ----

namespace {
// Parts of a sequence move with it; controlling one alone would break the timeline.
TweenCore* topLevel(TweenCore* c, const char* what) {
    if (c && c->parent) {
        Log::warning("Tween: {} ignored: the tween is part of a sequence; control the sequence", what);
        return nullptr;
    }
    return c;
}
}  // namespace

void Tween::kill(bool complete) {
    // core() found a tween, so a scene is current and system() is not null.
    if (TweenCore* c = topLevel(core(), "kill")) system()->kill(*c, complete);
}

void Tween::complete() {
    if (TweenCore* c = topLevel(core(), "complete"); c && c->loops >= 0)
        system()->goTo(*c, c->fullDuration(), true);
}

void Tween::pause() {
    // The delay stands still too, because a paused tween is not advanced at all.
    if (TweenCore* c = topLevel(core(), "pause")) c->playing = false;
}

void Tween::play() {
    if (TweenCore* c = topLevel(core(), "play")) c->playing = true;
}

void Tween::playForward() {
    if (TweenCore* c = topLevel(core(), "playForward")) {
        c->backwards = false;
        c->playing = true;
    }
}

void Tween::playBackwards() {
    if (TweenCore* c = topLevel(core(), "playBackwards")) {
        c->backwards = true;
        c->playing = true;
    }
}

void Tween::restart() {
    if (TweenCore* c = topLevel(core(), "restart")) system()->rewind(*c, false);
}

void Tween::rewind() {
    if (TweenCore* c = topLevel(core(), "rewind")) system()->rewind(*c, true);
}

void Tween::goTo(float seconds, bool andPlay) {
    if (TweenCore* c = topLevel(core(), "goTo")) {
        system()->goTo(*c, std::isfinite(seconds) ? seconds : 0.0, true);
        // The jump may have finished and auto-killed the tween. Its state can still be read, as
        // slots are freed only in the frame update. Without andPlay the playing flag is not
        // touched, so a playing tween goes on.
        if (!c->killed && andPlay) c->playing = true;
    }
}

// ---- state ----

bool Tween::isActive() const {
    const TweenCore* c = core();
    // A tween outlives its target until the next update drops it, so the target is checked here as
    // well.
    return c && TweenSystem::targetAlive(*c);
}

bool Tween::isPlaying() const {
    const TweenCore* c = core();
    return c && TweenSystem::targetAlive(*c) && c->playing && !c->complete;
}

bool Tween::isComplete() const {
    const TweenCore* c = core();
    // With auto-kill on, a finished top-level tween no longer resolves, and this gives false.
    return c && c->complete;
}

float Tween::duration(bool includeLoops) const {
    const TweenCore* c = core();
    if (!c) return 0;
    if (!includeLoops) return static_cast<float>(c->duration);
    return c->loops < 0 ? std::numeric_limits<float>::infinity() : static_cast<float>(c->fullDuration());
}

float Tween::elapsed(bool includeLoops) const {
    const TweenCore* c = core();
    if (!c) return 0;
    // With loops of 2 seconds, time 5 is in loop 2 and gives 1. A finished tween of three loops
    // stays at index 2, so time 6 gives 2, not 0.
    return static_cast<float>(includeLoops ? c->time : c->time - c->loop * c->duration);
}

int Tween::completedLoops() const {
    const TweenCore* c = core();
    return c ? c->completedLoops : 0;
}

}  // namespace te
