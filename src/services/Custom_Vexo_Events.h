#pragma once
// Lifetime counters (sessions, play time, hours since install) and the one-time milestone events
// sent for them to both analytics services.
#include <cstdint>

#include "engine/core/Component.h"

namespace tessera {

class Custom_Vexo_Events : public te::Component {
public:
    static Custom_Vexo_Events* instance;

    // Saved under the key of the same name in the plain stored settings.
    static int vexo_Session_Count;
    static float vexo_Game_Time;  ///< seconds
    static int vexo_Retention_Hours;
    static int day_1_retained, day_3_retained, day_7_retained, day_14_retained, day_30_retained,
        day_60_retained, day_90_retained, day_120_retained;
    static int play_9_minute, play_30_minute, play_60_minute, play_80_minute, play_120_minute,
        play_300_minute, play_600_minute, play_900_minute, play_1200_minute;
    static int session_1, session_10, session_20, session_50, session_100;

    /// vexo_Game_Time as read at start-up.
    static float temp_start_vexo_Game_Time;

    /// Hours between two Unix-millisecond times, rounded to the nearest whole hour (halves to even).
    static int RetentionHours(int64_t installMs, int64_t nowMs);

    /// Updates the play time, sends at most one milestone of each kind, and saves everything.
    /// Runs 3 s after the start and again whenever the app is paused or quits, so every session
    /// leaves its whole play time behind.
    void UpdateData();

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void ReadData();
    void WriteData();
};

}  // namespace tessera
