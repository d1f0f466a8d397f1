#include "ui/LinkAddresses.h"

#include "engine/core/StaticRegistry.h"

std::function<LinkAddresses()> LinkAddresses::source;

namespace {
te::StaticReset s_reset([] { LinkAddresses::source = nullptr; });
}
