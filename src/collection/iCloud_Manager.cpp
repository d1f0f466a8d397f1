/*
 * Writes collection progress to a CloudStore and reads numbers back from it. A write that the
 * store holds back stays pending there, and Update flushes it later, waiting longer after each
 * failure. Pause and quit do not wait for that moment but flush at once with a limited patience.
 */
#include "collection/iCloud_Manager.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>

#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/platform/CloudStore.h"

namespace tessera {

iCloud_Manager* iCloud_Manager::instance = nullptr;

namespace {
te::StaticReset s_reset([] { iCloud_Manager::instance = nullptr; });

template <class T>
T parse(const std::optional<std::string>& text) {
    if (!text) return T{};
    T v{};
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    // The text must be a number to its last character: read as an int, "12" gives 12, while "12x",
    // "1.5" and a value too large for the type give 0.
    return ec == std::errc{} && end == text->data() + text->size() ? v : T{};
}
}  // namespace

void iCloud_Manager::Awake() {
    instance = this;
}

void iCloud_Manager::Update() {
    // A write another installation's lock held back goes in by itself, not with the next unlock.
    if (!store || !store->hasPending() || te::Time::realtimeAsDouble() < m_nextTry) return;
    if (store->flush()) {
        m_delay = kFirstRetryDelay;
        return;
    }
    // The waits run 0.5, 1, 2, 4 and 8 seconds, then stay at 8 until a flush succeeds and sets the
    // delay back to 0.5.
    m_delay = std::min(m_delay * 2, kMaxRetryDelay);
    retryLater();
}

void iCloud_Manager::OnApplicationPause(bool paused) {
    if (paused && store && store->hasPending()) store->flush(std::chrono::milliseconds(kFlushPatienceMs));
}

void iCloud_Manager::OnApplicationQuit() {
    OnApplicationPause(true);
}

void iCloud_Manager::retryLater() {
    m_nextTry = te::Time::realtimeAsDouble() + m_delay;
}

void iCloud_Manager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void iCloud_Manager::Write_iCloud_Key(std::string_view key, std::string_view value) {
    // Only a write left pending in the store schedules a retry; a failed write that leaves nothing
    // pending is not tried again. A further write held back during a wait restarts it with the
    // current delay.
    if (store && !store->write(key, value) && store->hasPending()) retryLater();
}

void iCloud_Manager::Write_iCloud_Character_Key(std::string_view key, std::string_view value) {
    Write_iCloud_Key(key, value);
}

int iCloud_Manager::ReadCharacterKey(std::string_view key) const {
    return store ? parse<int>(store->read(key)) : 0;
}

float iCloud_Manager::ReadKey_Float(std::string_view key) const {
    return store ? parse<float>(store->read(key)) : 0.0f;
}

int iCloud_Manager::ReadKey_Integer(std::string_view key) const {
    return store ? parse<int>(store->read(key)) : 0;
}

te::Routine iCloud_Manager::LoadProgressRoutine() {
    for (int i = 0; i < 3; ++i) co_await te::endOfFrame();
}

}  // namespace tessera
