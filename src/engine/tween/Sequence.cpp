/*
 * Builds a timeline in the TweenCore behind the handle. Tweens go to TweenSystem::nest with their
 * start time, while callbacks are added to the parts here. Two marks steer the building: duration,
 * the end where the append calls add, and lastInsertAt, where join() adds. Each building call
 * returns the handle for chaining and changes nothing when buildCore gives null.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace te {

namespace {
// Negative, infinite and NaN times become 0, so one bad argument cannot spoil the sums kept in
// duration.
double seconds(float s) {
    return std::isfinite(s) && s > 0 ? s : 0.0;
}
}  // namespace

Sequence Sequence::create() {
    TweenSystem* sys = system();
    if (!sys) {
        Log::error("Sequence: no scene is current; create the Scene before making sequences");
        return {};
    }
    uint32_t slot = 0;
    TweenCore& c = sys->create(true, slot);
    return Sequence(slot, c.serial);
}

TweenCore* Sequence::buildCore(const char* what) const {
    TweenCore* c = core();
    if (c && c->started) {
        Log::warning("Sequence: {} ignored: the sequence has started; add every part before its first frame",
                     what);
        return nullptr;
    }
    return c;
}

Sequence& Sequence::append(const Tween& t) {
    if (TweenCore* c = buildCore("append")) system()->nest(*c, m_slot, t.m_slot, t.m_serial, c->duration);
    return *this;
}

Sequence& Sequence::join(const Tween& t) {
    if (TweenCore* c = buildCore("join")) system()->nest(*c, m_slot, t.m_slot, t.m_serial, c->lastInsertAt);
    return *this;
}

Sequence& Sequence::insert(float atSeconds, const Tween& t) {
    if (TweenCore* c = buildCore("insert"))
        system()->nest(*c, m_slot, t.m_slot, t.m_serial, seconds(atSeconds));
    return *this;
}

Sequence& Sequence::appendInterval(float s) {
    // lastInsertAt stays as it was, so a join() after the interval starts where it would have
    // without it.
    if (TweenCore* c = buildCore("appendInterval")) c->duration += seconds(s);
    return *this;
}

Sequence& Sequence::prependInterval(float s) {
    if (TweenCore* c = buildCore("prependInterval")) {
        const double d = seconds(s);
        // Parts and both marks must shift together: parts at 0 and 0.5 with an end at 1.1, moved
        // by 0.2, become 0.2, 0.7 and 1.3.
        for (TweenCore::Part& p : c->parts) p.at += d;
        c->lastInsertAt += d;
        c->duration += d;
    }
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
    if (TweenCore* c = buildCore("appendCallback"); c && fn) {
        c->parts.push_back({c->duration, 0, 0, std::move(fn)});
        // A join() that follows starts at the callback's time, not with the tween before it.
        c->lastInsertAt = c->duration;
    }
    return *this;
}

Sequence& Sequence::insertCallback(float atSeconds, std::function<void()> fn) {
    if (TweenCore* c = buildCore("insertCallback"); c && fn) {
        const double at = seconds(atSeconds);
        c->parts.push_back({at, 0, 0, std::move(fn)});
        // A callback beyond the end lengthens the timeline to reach it: an end at 1 and a callback
        // at 2 give 2. lastInsertAt is left alone here, unlike in appendCallback.
        c->duration = std::max(c->duration, at);
    }
    return *this;
}

}  // namespace te
