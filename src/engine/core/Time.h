#pragma once

namespace te {

/// The clocks of the current scene. The game clock is scaled by timeScale; the real clock is not.
/// In headless runs and tests both advance by the frame time given to Scene::step (virtual time).
class Time {
public:
    /// Game-clock seconds since the scene started (the fixed-step time inside FixedUpdate).
    static float time();
    static double timeAsDouble();
    /// Game-clock length of this frame (the fixed step inside FixedUpdate).
    static float deltaTime();
    /// Game-clock frame length averaged over the last frames (an exponential mean with weight
    /// kSmoothWeight for the newest frame), so one long or short frame barely moves it. The fixed
    /// step inside FixedUpdate.
    static float smoothDeltaTime();
    /// Weight of the newest frame in smoothDeltaTime.
    static constexpr float kSmoothWeight = 0.2f;
    /// Real-clock length of this frame.
    static float unscaledDeltaTime();
    /// Real-clock seconds since the scene started.
    static float realtimeSinceStartup();
    static double realtimeAsDouble();
    /// Unscaled time of the frame start (same as realtimeSinceStartup within a frame).
    static float unscaledTime();
    static float timeScale();
    /// Sets the game clock's speed; negative values are clamped to 0.
    static void setTimeScale(float s);
    /// The physics step in seconds.
    static float fixedDeltaTime();
    /// Sets the physics step; values not above 0 are ignored.
    static void setFixedDeltaTime(float dt);
    /// Game-clock time of the current or last fixed step.
    static float fixedTime();
    /// Frames stepped so far.
    static int frameCount();
    /// Frames per second the window loop paces to; -1 means as fast as possible.
    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
    /// Longest game-clock frame: longer frames are cut to this, as after a stall.
    static float maximumDeltaTime();
    static void setMaximumDeltaTime(float s);
    /// True while FixedUpdate and the physics step run.
    static bool inFixedTimeStep();
};

/// The clock state a scene carries; Time reads the current scene's.
struct Clock {
    double time = 0, realtime = 0, fixedTime = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};

}  // namespace te
