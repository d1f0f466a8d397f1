/*
 * Answers with the pinned time if there is one, else with the system's time plus an offset. The
 * pin and the offset are separate: pin() leaves the offset alone, so lifting a pin brings back the
 * date set by startAt(). parseIso() uses neither of them and works from its text alone.
 */
#include "engine/platform/WallClock.h"

#include <atomic>
#include <chrono>
#include <cctype>
#include <cstring>

namespace te {

namespace {
// INT64_MIN means "not pinned"; atomic because HTTP completions may read it from a worker thread.
std::atomic<int64_t> g_pinned{INT64_MIN};
// Added to the system's time (startAt).
std::atomic<int64_t> g_offset{0};

int64_t systemMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, which puts the leap day last,
    // where it shifts no other date.
    y -= m <= 2;
    // Rounds down for negative years too, so that yoe stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01 the year becomes 1969, era 4, yoe 369,
    // doy 306 and doe 135080; 584388 + 135080 - 719468 is 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
}  // namespace

int64_t WallClock::nowMs() {
    const int64_t p = g_pinned.load();
    if (p != INT64_MIN) return p;
    return systemMs() + g_offset.load();
}

void WallClock::startAt(std::optional<int64_t> unixMs) {
    // Only the difference is kept, so the clock goes on running: a date one hour ahead stores
    // 3600000.
    g_offset.store(unixMs ? *unixMs - systemMs() : 0);
}

std::optional<int64_t> WallClock::parseIso(const char* text) {
    if (!text) return std::nullopt;
    // Exactly YYYY-MM-DDTHH:MM:SSZ: digits where digits go, nothing else.
    static constexpr char kShape[] = "dddd-dd-ddTdd:dd:ddZ";
    // The equal length also keeps the reads of text[i] below inside the string.
    if (std::strlen(text) != sizeof kShape - 1) return std::nullopt;
    for (size_t i = 0; i + 1 < sizeof kShape; ++i)
        if (kShape[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(text[i])) : text[i] != kShape[i])
            return std::nullopt;
    auto num = [text](int at, int len) {
        int v = 0;
        for (int i = 0; i < len; ++i) v = v * 10 + (text[at + i] - '0');
        return v;
    };
    const int y = num(0, 4), mo = num(5, 2), d = num(8, 2), h = num(11, 2), mi = num(14, 2), s = num(17, 2);
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month is checked before it indexes kDays. The table allows 29 days in February, so the
    // leap year test has to turn that day away in other years.
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > kDays[mo - 1] || (mo == 2 && d == 29 && !leap) || h > 23 ||
        mi > 59 || s > 59)
        return std::nullopt;
    const int64_t days = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    return ((days * 24 + h) * 60 + mi) * 60000 + static_cast<int64_t>(s) * 1000;
}

void WallClock::pin(std::optional<int64_t> unixMs) {
    g_pinned.store(unixMs ? *unixMs : INT64_MIN);
}

bool WallClock::pinned() {
    return g_pinned.load() != INT64_MIN;
}

void WallClock::advance(int64_t ms) {
    int64_t p = g_pinned.load();
    if (p != INT64_MIN) g_pinned.store(p + ms);
}

}  // namespace te
