/*
 * Tracks sessions, play time and hours since install, and sends a one-time event when a milestone
 * is met. Awake loads the saved totals and works out the hours, Start counts the session, and
 * UpdateData compares the totals with three tables and saves everything. UpdateData runs 3 s after
 * Start and again at a pause or quit, so it must give correct totals however often it is called.
 * Each table row ties a threshold to a static flag, where 1 means the event has been sent.
 */
#include "services/Custom_Vexo_Events.h"

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/platform/WallClock.h"
#include "engine/storage/PlayerPrefs.h"
#include "services/Custom_Analytics.h"
#include "services/Custom_Attribution.h"
#include "services/InstallIdentity.h"

namespace tessera {

Custom_Vexo_Events* Custom_Vexo_Events::instance = nullptr;
int Custom_Vexo_Events::vexo_Session_Count = 0;
float Custom_Vexo_Events::vexo_Game_Time = 0;
int Custom_Vexo_Events::vexo_Retention_Hours = 0;
int Custom_Vexo_Events::day_1_retained = 0, Custom_Vexo_Events::day_3_retained = 0,
    Custom_Vexo_Events::day_7_retained = 0, Custom_Vexo_Events::day_14_retained = 0,
    Custom_Vexo_Events::day_30_retained = 0, Custom_Vexo_Events::day_60_retained = 0,
    Custom_Vexo_Events::day_90_retained = 0, Custom_Vexo_Events::day_120_retained = 0;
int Custom_Vexo_Events::play_9_minute = 0, Custom_Vexo_Events::play_30_minute = 0,
    Custom_Vexo_Events::play_60_minute = 0, Custom_Vexo_Events::play_80_minute = 0,
    Custom_Vexo_Events::play_120_minute = 0, Custom_Vexo_Events::play_300_minute = 0,
    Custom_Vexo_Events::play_600_minute = 0, Custom_Vexo_Events::play_900_minute = 0,
    Custom_Vexo_Events::play_1200_minute = 0;
int Custom_Vexo_Events::session_1 = 0, Custom_Vexo_Events::session_10 = 0, Custom_Vexo_Events::session_20 = 0,
    Custom_Vexo_Events::session_50 = 0, Custom_Vexo_Events::session_100 = 0;
// Play time saved by earlier sessions, the fixed base to which UpdateData adds the session clock.
float Custom_Vexo_Events::temp_start_vexo_Game_Time = 0;

namespace {

using V = Custom_Vexo_Events;
// Taken from InstallIdentity rather than spelled out here, so the install time is stored under one
// name.
constexpr const char* kInstallKey = InstallIdentity::kFirstLaunchKey;

// Ties a PlayerPrefs key to the static field that holds its value in memory, so that loading,
// saving and resetting can share one loop.
struct Flag {
    const char* key;
    int* value;
};

// Each table is tried in order; the first row whose flag is 0 and whose condition holds fires.
struct SessionRow {
    Flag flag;
    int sessions;
    const char* attribution;
    const char* analytics;
};
// Thresholds rise, so lower milestones go first: with 20 sessions and no flag set, three
// successive passes send the events for 1, 10 and 20.
const SessionRow kSessionRows[] = {
    {{"session_1", &V::session_1}, 1, "af_sessions_1", "fb_sessions_1"},
    {{"session_10", &V::session_10}, 10, "af_sessions_10", "fb_sessions_10"},
    {{"session_20", &V::session_20}, 20, "af_sessions_20", "fb_sessions_20"},
    {{"session_50", &V::session_50}, 50, "af_sessions_50", "fb_sessions_50"},
    {{"session_100", &V::session_100}, 100, "af_sessions_100", "fb_sessions_100"},
};

struct PlayRow {
    Flag flag;
    float minutes;
    const char* event;
};
// The first milestone fires at 9 minutes under the name "playtime_10".
const PlayRow kPlayRows[] = {
    {{"play_9_minute", &V::play_9_minute}, 9, "playtime_10"},
    {{"play_30_minute", &V::play_30_minute}, 30, "playtime_30"},
    {{"play_60_minute", &V::play_60_minute}, 60, "playtime_60"},
    {{"play_80_minute", &V::play_80_minute}, 80, "playtime_80"},
    {{"play_120_minute", &V::play_120_minute}, 120, "playtime_120"},
    {{"play_300_minute", &V::play_300_minute}, 300, "playtime_300"},
    {{"play_600_minute", &V::play_600_minute}, 600, "playtime_600"},
    {{"play_900_minute", &V::play_900_minute}, 900, "playtime_900"},
    {{"play_1200_minute", &V::play_1200_minute}, 1200, "playtime_1200"},
};

struct RetentionRow {
    Flag flag;
    int fromHours, toHours;  // inclusive at both ends
    const char* event;
};
// The windows do not overlap, so at most one row can match. A window that goes by without a pass
// is not made up later: at 60 hours no row matches, and an unsent day_1 stays unsent.
const RetentionRow kRetentionRows[] = {
    {{"day_1_retained", &V::day_1_retained}, 24, 48, "day_1"},
    {{"day_3_retained", &V::day_3_retained}, 72, 96, "day_3"},
    {{"day_7_retained", &V::day_7_retained}, 168, 192, "day_7"},
    {{"day_14_retained", &V::day_14_retained}, 336, 360, "day_14"},
    {{"day_30_retained", &V::day_30_retained}, 720, 744, "day_30"},
    {{"day_60_retained", &V::day_60_retained}, 1440, 1464, "day_60"},
    {{"day_90_retained", &V::day_90_retained}, 2160, 2184, "day_90"},
    {{"day_120_retained", &V::day_120_retained}, 2880, 2904, "day_120"},
};

// A row added to one of these tables is loaded, saved and reset with no further code; a new table
// needs its own loop here.
template <class F>
void forEachFlag(F&& f) {
    for (auto& r : kSessionRows) f(r.flag);
    for (auto& r : kPlayRows) f(r.flag);
    for (auto& r : kRetentionRows) f(r.flag);
}

void sendBoth(const char* event) {
    // Attribution first, wherever an event goes to both services.
    Custom_Attribution::Log_Event(event);
    Custom_Analytics::Log_Event(event);
}

// Clears only the values in memory. The saved ones stay in PlayerPrefs, and ReadData brings them
// back.
te::StaticReset s_reset([] {
    V::instance = nullptr;
    V::vexo_Session_Count = 0;
    V::vexo_Game_Time = 0;
    V::vexo_Retention_Hours = 0;
    V::temp_start_vexo_Game_Time = 0;
    forEachFlag([](const Flag& f) { *f.value = 0; });
});

}  // namespace

// Rounding opens a window up to half an hour early and closes it as much later: 23.6 hours counts
// as 24 and 48.4 as 48, both inside day_1. An install time in the future gives zero or fewer
// hours, which match no row.
int Custom_Vexo_Events::RetentionHours(int64_t installMs, int64_t nowMs) {
    // nearbyint follows the default rounding mode: to nearest, halves to even.
    return static_cast<int>(std::nearbyint(static_cast<double>(nowMs - installMs) / 3'600'000.0));
}

void Custom_Vexo_Events::ReadData() {
    vexo_Session_Count = te::PlayerPrefs::getInt("vexo_Session_Count", 0);
    vexo_Game_Time = te::PlayerPrefs::getFloat("vexo_Game_Time", 0);
    vexo_Retention_Hours = te::PlayerPrefs::getInt("vexo_Retention_Hours", 0);
    forEachFlag([](const Flag& f) { *f.value = te::PlayerPrefs::getInt(f.key, 0); });
}

void Custom_Vexo_Events::WriteData() {
    te::PlayerPrefs::setInt("vexo_Session_Count", vexo_Session_Count);
    te::PlayerPrefs::setFloat("vexo_Game_Time", vexo_Game_Time);
    te::PlayerPrefs::setInt("vexo_Retention_Hours", vexo_Retention_Hours);
    forEachFlag([](const Flag& f) { te::PlayerPrefs::setInt(f.key, *f.value); });
}

void Custom_Vexo_Events::Awake() {
    instance = this;
    // Saved fields, and the play time this session starts from.
    ReadData();
    // Must follow ReadData, which fills in the total that is copied here.
    temp_start_vexo_Game_Time = vexo_Game_Time;
    // The install time, once; whole hours since then.
    const int64_t now = te::WallClock::nowMs();
    if (!te::PlayerPrefs::hasKey(kInstallKey)) te::PlayerPrefs::setString(kInstallKey, std::to_string(now));
    const std::string stored = te::PlayerPrefs::getString(kInstallKey);
    int64_t install = now;
    // A damaged value counts as "installed now": no retention event rather than a wild one.
    if (std::from_chars(stored.data(), stored.data() + stored.size(), install).ec != std::errc())
        install = now;
    // Replaces the saved hours just loaded and stays fixed until the next Awake: a session begun
    // at 23 hours is still judged as 23 however long it runs.
    vexo_Retention_Hours = RetentionHours(install, now);
}

void Custom_Vexo_Events::Start() {
    // Held in memory only until UpdateData saves it. It is raised before the first timed pass, so
    // a first launch already meets the threshold of 1.
    vexo_Session_Count += 1;
    invoke("UpdateData", 3.0f, [this] { UpdateData(); });
}

// A session ends by a pause (the player leaves the app, which may then be killed) or by quitting:
// the play time so far is saved then, not only at the 3 s mark.
void Custom_Vexo_Events::OnApplicationPause(bool paused) {
    if (paused) UpdateData();
}

void Custom_Vexo_Events::OnApplicationQuit() {
    UpdateData();
}

void Custom_Vexo_Events::UpdateData() {
    // Computed from the session's base, not added to the running total, because this runs several
    // times a session. With 600 s saved, passes at 3 s and 90 s give 603 and then 690; adding up
    // would count the first 3 s twice.
    vexo_Game_Time = temp_start_vexo_Game_Time + te::Time::time();

    for (auto& r : kSessionRows) {
        if (*r.flag.value == 0 && vexo_Session_Count >= r.sessions) {
            // Session events have a different name for each service, so they cannot go through
            // sendBoth.
            Custom_Attribution::Log_Event(r.attribution);
            Custom_Analytics::Log_Event(r.analytics);
            *r.flag.value = 1;
            // One event per table and pass; further milestones already reached wait for the next
            // pass.
            break;
        }
    }
    const float minutes = vexo_Game_Time / 60.0f;
    // A total of 65 minutes with no flag set sends playtime_10 now, playtime_30 on the next pass
    // and playtime_60 on the one after.
    for (auto& r : kPlayRows) {
        if (*r.flag.value == 0 && minutes >= r.minutes) {
            sendBoth(r.event);
            *r.flag.value = 1;
            break;
        }
    }
    const int h = vexo_Retention_Hours;
    for (auto& r : kRetentionRows) {
        if (*r.flag.value == 0 && h >= r.fromHours && h <= r.toHours) {
            sendBoth(r.event);
            *r.flag.value = 1;
            break;
        }
    }
    // Comes after all three tables so that the flags set in this pass are stored with the totals.
    // Without them the same events would be sent again after a restart.
    WriteData();
}

void Custom_Vexo_Events::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace tessera
