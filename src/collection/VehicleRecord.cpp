/*
 * Holds the vehicles' unlock flags, selection, badge and video counters in one shared record and
 * moves them to and from the saved preferences. Reading again merges instead of replacing: a flag
 * in memory stays set and a watched count does not drop. ClaimEarn and TakeEarn carry one pending
 * reward from the asker to its completion.
 */
#include "collection/VehicleRecord.h"

#include <algorithm>

#include "engine/core/StaticRegistry.h"
#include "engine/storage/CheckedPrefs.h"

namespace tessera {

namespace {
te::StaticReset s_reset([] { VehicleRecord::shared() = VehicleRecord{}; });

std::string reqKey(int index) {
    return "req_v_" + std::to_string(index);
}
std::string watchedKey(int index) {
    return "watched_v_" + std::to_string(index);
}
}  // namespace

// Built at the first call, so it can be used whatever the order of static initialisation.
VehicleRecord& VehicleRecord::shared() {
    static VehicleRecord record;
    return record;
}

// The list grows and does not shrink. A stored 1 sets a flag, but a stored 0 does not clear one
// set in memory.
void VehicleRecord::ReadFlags(int count, int defaultSelected) {
    if (count > static_cast<int>(ScS.size())) ScS.resize(static_cast<size_t>(count), 0);
    for (int i = 0; i < static_cast<int>(ScS.size()); ++i)
        if (te::CheckedPrefs::getInt(flagKey(i), 0) == 1) ScS[static_cast<size_t>(i)] = 1;
    // Read once per record, so the first caller's defaultSelected is the one that counts.
    if (!m_selectionRead) {
        ScurrentSelected = te::CheckedPrefs::getInt("ScurrentSelected", defaultSelected);
        c_notificationStatus = te::CheckedPrefs::getInt("c_notificationStatus", c_notificationStatus);
        lastUnlockedDistance = te::CheckedPrefs::getFloat("lastUnlockedDistance", lastUnlockedDistance);
        m_selectionRead = true;
    }
}

// On the first read a stored requirement wins over requiredVideos, which later calls ignore. After
// that the larger watched count is kept: 2 in memory and 3 stored give 3.
VehicleRecord::Counters& VehicleRecord::ReadCounters(int index, int requiredVideos) {
    auto [it, fresh] = m_counters.try_emplace(index);
    Counters& c = it->second;
    if (fresh) {
        c.currentVideoAmount = te::CheckedPrefs::getInt(reqKey(index), requiredVideos);
        c.watchedVideoAmount = te::CheckedPrefs::getInt(watchedKey(index), 0);
    } else {
        c.watchedVideoAmount = std::max(c.watchedVideoAmount, te::CheckedPrefs::getInt(watchedKey(index), 0));
    }
    return c;
}

// Does not create an entry: null means ReadCounters has not run for this index.
VehicleRecord::Counters* VehicleRecord::counters(int index) {
    auto it = m_counters.find(index);
    return it == m_counters.end() ? nullptr : &it->second;
}

// Call ReadCounters first: a new entry would start from the defaults and be written over the
// stored counts.
void VehicleRecord::AddWatched(int index) {
    Counters& c = m_counters[index];
    c.watchedVideoAmount += 1;
    WriteCounters(index);
}

void VehicleRecord::WriteFlags() const {
    for (size_t i = 0; i < ScS.size(); ++i) te::CheckedPrefs::setInt(flagKey(static_cast<int>(i)), ScS[i]);
    te::CheckedPrefs::setInt("ScurrentSelected", ScurrentSelected);
}

void VehicleRecord::WriteBadge() const {
    te::CheckedPrefs::setFloat("lastUnlockedDistance", lastUnlockedDistance);
    te::CheckedPrefs::setInt("c_notificationStatus", c_notificationStatus);
}

void VehicleRecord::WriteCounters(int index) const {
    auto it = m_counters.find(index);
    if (it == m_counters.end()) return;
    te::CheckedPrefs::setInt(reqKey(index), it->second.currentVideoAmount);
    te::CheckedPrefs::setInt(watchedKey(index), it->second.watchedVideoAmount);
}

// One claim is held at a time; a new one replaces the last.
void VehicleRecord::ClaimEarn(EARNER who, int index) {
    m_earner = who;
    m_earnIndex = index;
}

bool VehicleRecord::TakeEarn(EARNER who, int& index) {
    // NONE is refused because it would match the state after a claim was taken. On false, index is
    // left unchanged.
    if (m_earner != who || who == EARNER::NONE) return false;
    index = m_earnIndex;
    // Cleared so that one claim pays out once.
    m_earner = EARNER::NONE;
    m_earnIndex = -1;
    return true;
}

}  // namespace tessera
