/*
 * Static accessors over the clock of the current scene, looked up anew on each call. While the
 * clock is flagged as inside a fixed step, the game time, delta and smoothed delta come from the
 * fixed-step values, so the same code works in either kind of update; the other getters ignore the
 * flag. Nothing here advances time.
 */
#include "engine/core/Time.h"

#include "engine/core/Scene.h"

namespace te {

// With no current scene, reads give the defaults and writes land in this shared fallback, where
// they stay for later calls made without a scene.
static Clock& clock() {
    static Clock none;
    Scene* s = Scene::current();
    return s ? s->clock() : none;
}

float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::timeAsDouble() {
    const Clock& c = clock();
    return c.inFixedStep ? c.fixedTime : c.time;
}
float Time::deltaTime() {
    const Clock& c = clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::smoothDeltaTime() {
    const Clock& c = clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.smoothDeltaTime;
}
float Time::unscaledDeltaTime() { return clock().unscaledDeltaTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(clock().realtime); }
double Time::realtimeAsDouble() { return clock().realtime; }
float Time::unscaledTime() { return static_cast<float>(clock().realtime); }
float Time::timeScale() { return clock().timeScale; }
// A negative scale becomes 0, unlike the two duration setters below, which keep their old value
// when given 0 or less.
void Time::setTimeScale(float s) { clock().timeScale = s < 0 ? 0 : s; }
float Time::fixedDeltaTime() { return clock().fixedDeltaTime; }
void Time::setFixedDeltaTime(float dt) {
    if (dt > 0) clock().fixedDeltaTime = dt;
}
float Time::fixedTime() { return static_cast<float>(clock().fixedTime); }
int Time::frameCount() { return clock().frameCount; }
int Time::targetFrameRate() { return clock().targetFrameRate; }
void Time::setTargetFrameRate(int fps) { clock().targetFrameRate = fps; }
float Time::maximumDeltaTime() { return clock().maximumDeltaTime; }
void Time::setMaximumDeltaTime(float s) {
    if (s > 0) clock().maximumDeltaTime = s;
}
bool Time::inFixedTimeStep() { return clock().inFixedStep; }

}  // namespace te
