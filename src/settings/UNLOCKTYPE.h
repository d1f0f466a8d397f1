#pragma once
#include <cstdint>

namespace tessera {

/// How a collection item unlocks. The collection's Character_Item names this type as its own
/// UNLOCKTYPE; it lives here because the settings file carries it for every item.
enum class UNLOCKTYPE : int32_t { COINS = 0, VIDEOS = 1, SOCIAL = 2, FREE = 3, RETENTION = 4, DELETED = 5 };

}  // namespace tessera
