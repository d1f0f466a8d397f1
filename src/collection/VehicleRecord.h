#pragma once
// The one in-memory record of the vehicle collection. The tile window and the 3D carousel are two
// front-ends over the same stored keys ("ScS"+position, "ScurrentSelected", "req_v_"+Index,
// "watched_v_"+Index, "c_notificationStatus", "lastUnlockedDistance"); both hold this record
// instead of copies of their own, so an unlock or a counted video by one is seen by the other at
// once and a save by one can never write back an older state of the other. It lives as long as
// the scene (a new scene starts it empty).
#include <map>
#include <string>
#include <vector>

namespace tessera {

class VehicleRecord {
public:
    /// Which front-end asked for the rewarded video now playing for a vehicle.
    enum class EARNER { NONE = 0, TILES = 1, CAROUSEL = 2 };
    struct Counters {
        int currentVideoAmount = 1000;
        int watchedVideoAmount = 0;
    };

    static VehicleRecord& shared();

    std::vector<int> ScS;  ///< unlocked flag per position: 1 unlocked, 0 locked
    int ScurrentSelected = 47;
    int c_notificationStatus = 0;
    float lastUnlockedDistance = 0;

    /// Makes room for `count` positions and merges the stored flags into them. Flags only go up:
    /// a stored 1 (another front-end's or an earlier run's unlock) is taken, a stored 0 never
    /// locks an unlocked vehicle. The selection and the badge flag are read by the first reader
    /// only; later readers share the value in memory.
    void ReadFlags(int count, int defaultSelected);
    /// The counters of vehicle `index`, read from the store the first time (default
    /// `requiredVideos` and 0); later reads take the larger of memory and store.
    Counters& ReadCounters(int index, int requiredVideos);
    /// Counters already in memory, or null.
    Counters* counters(int index);

    /// One more rewarded video watched for vehicle `index`; stored at once.
    void AddWatched(int index);
    /// Stores the flags and the selection.
    void WriteFlags() const;
    /// Stores the badge flag and lastUnlockedDistance.
    void WriteBadge() const;
    /// Stores the counters of vehicle `index`.
    void WriteCounters(int index) const;

    /// A front-end asks for a rewarded video for vehicle `index`: the last claim wins, as only one
    /// video plays at a time.
    void ClaimEarn(EARNER who, int index);
    /// True once for the claimant when a CHARACTER_EARN video completed; the other front-end gets
    /// false, so one completion is never counted twice.
    bool TakeEarn(EARNER who, int& index);

    static std::string flagKey(int position) { return "ScS" + std::to_string(position); }

private:
    bool m_selectionRead = false;
    std::map<int, Counters> m_counters;
    EARNER m_earner = EARNER::NONE;
    int m_earnIndex = -1;
};

}  // namespace tessera
