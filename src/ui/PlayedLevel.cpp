/*
 * Holds the level source; after a static reset Get() answers nothing until one is connected.
 */
#include "ui/PlayedLevel.h"

#include "engine/core/StaticRegistry.h"

namespace tessera {

std::function<std::optional<int>()> PlayedLevel::source;

namespace {
te::StaticReset s_reset([] { PlayedLevel::source = nullptr; });
}

}  // namespace tessera
