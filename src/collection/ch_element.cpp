/*
 * Backs one collection tile: it takes its identity from the object's name, loads and saves its
 * video counters, and hands presses to the window for its kind. Index must be set before the
 * counters are read or written, because the store keys are built from it. Character tiles keep
 * their counters through the shared VehicleRecord, while theme tiles read and write CheckedPrefs
 * directly.
 */
#include "collection/ch_element.h"

#include <algorithm>
#include <charconv>
#include <fmt/format.h>

#include "collection/Character_cls_New.h"
#include "collection/Theme_cls_new.h"
#include "collection/VehicleRecord.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/CheckedPrefs.h"
#include "engine/ui/Image.h"

namespace tessera {

void ch_element::GetIndex() {
    const std::string& n = gameObject().name();
    int value = 0;
    const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
    // The whole name has to be a number: "12" gives 12, while "12a" stops before the end and an
    // empty name has no digits, so both leave Index as it was.
    if (ec != std::errc{} || end != n.data() + n.size() || n.empty()) {
        te::Log::error("Error at {}", n);
        return;
    }
    Index = value;
}

void ch_element::CustomAwake() {
    Read_Data();
}

std::string ch_element::requiredKey() const {
    // The prefix keeps a theme and a vehicle with the same Index apart: "t_req_v_3" against
    // "req_v_3".
    return (storeype == _STORETYPE::THEMES ? "t_req_v_" : "req_v_") + std::to_string(Index);
}

std::string ch_element::watchedKey() const {
    return (storeype == _STORETYPE::THEMES ? "t_watched_v_" : "watched_v_") + std::to_string(Index);
}

void ch_element::Read_Data() {
    if (storeype == _STORETYPE::CHARACTER) {
        // Vehicles share their counters with the carousel.
        const VehicleRecord::Counters& c = VehicleRecord::shared().ReadCounters(Index, REQUIRED_VIDEO_AMOUNT);
        // These are copies, so a count raised in the record afterwards does not show on the tile
        // until it is read again.
        currentVideoAmount = c.currentVideoAmount;
        watchedVideoAmount = c.watchedVideoAmount;
        return;
    }
    currentVideoAmount = te::CheckedPrefs::getInt(requiredKey(), REQUIRED_VIDEO_AMOUNT);
    watchedVideoAmount = te::CheckedPrefs::getInt(watchedKey(), 0);
}

void ch_element::Write_Data() {
    if (storeype == _STORETYPE::CHARACTER) {
        VehicleRecord& r = VehicleRecord::shared();
        VehicleRecord::Counters& c = r.ReadCounters(Index, REQUIRED_VIDEO_AMOUNT);
        c.currentVideoAmount = currentVideoAmount;
        // The watched count never goes down: with 3 in the record and 2 on the tile, 3 is kept,
        // copied back to the tile and stored. The required amount has no such merge; the tile's
        // value replaces the record's.
        c.watchedVideoAmount = std::max(c.watchedVideoAmount, watchedVideoAmount);
        watchedVideoAmount = c.watchedVideoAmount;
        r.WriteCounters(Index);
        return;
    }
    te::CheckedPrefs::setInt(requiredKey(), currentVideoAmount);
    te::CheckedPrefs::setInt(watchedKey(), watchedVideoAmount);
}

void ch_element::MakeUnlock() {
    if (storeype != _STORETYPE::CHARACTER) return;
    if (te::Image* img = ch_Image.get()) img->setAlpha(1);
}

void ch_element::MakeLock() {
    if (storeype != _STORETYPE::CHARACTER) return;
    if (te::Image* img = ch_Image.get()) img->setAlpha(0.5f);
}

void ch_element::HideAllButtons() {
    // A reference may be unbound, as when a tile has no such child; those are skipped.
    for (auto* b : {video_btn.get(), select_btn.get(), distance_btn.get(), coin_btn.get(), gift_tag.get()})
        if (b) b->setActive(false);
}

// The tile only passes its Index; the window decides what the press does. While that window has no
// instance the press is dropped. The three handlers below work the same way.
void ch_element::Select_Click() {
    if (storeype == _STORETYPE::CHARACTER) {
        if (auto* c = Character_cls_New::instance) c->Select_Click(Index);
    } else if (auto* t = Theme_cls_new::instance) {
        t->Select_Click(Index);
    }
}

void ch_element::Video_Click() {
    if (storeype == _STORETYPE::CHARACTER) {
        if (auto* c = Character_cls_New::instance) c->Video_Click(Index);
    } else if (auto* t = Theme_cls_new::instance) {
        t->Video_Click(Index);
    }
}

void ch_element::Coin_Click() {
    if (storeype == _STORETYPE::CHARACTER) {
        if (auto* c = Character_cls_New::instance) c->Coin_Click(Index);
    } else if (auto* t = Theme_cls_new::instance) {
        t->Coin_Click(Index);
    }
}

void ch_element::Distance_Click() {
    if (storeype == _STORETYPE::CHARACTER) {
        if (auto* c = Character_cls_New::instance) c->Distance_Click(Index);
    } else if (auto* t = Theme_cls_new::instance) {
        t->Distance_Click(Index);
    }
}

std::string ch_element::shortestDecimal(float value) {
    // The shortest text that reads back to the same float (the web build's library has no
    // floating-point to_chars).
    return fmt::format("{}", value);
}

}  // namespace tessera
