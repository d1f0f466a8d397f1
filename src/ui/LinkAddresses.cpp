/*
 * Holds the address source; a static reset drops it, so Get() returns empty addresses again.
 */
#include "ui/LinkAddresses.h"

#include "engine/core/StaticRegistry.h"

namespace tessera {

std::function<LinkAddresses()> LinkAddresses::source;

namespace {
te::StaticReset s_reset([] { LinkAddresses::source = nullptr; });
}

}  // namespace tessera
