/*
 * Defines the in-play flag, false initially and after a static reset.
 */
#include "settings/GameData.h"

#include "engine/core/StaticRegistry.h"

namespace tessera {

bool GameData::isStarted = false;

namespace {
te::StaticReset s_reset([] { GameData::isStarted = false; });
}

}  // namespace tessera
