#pragma once

namespace tessera {

// The service names under which the wrappers record their events in the outbox.
inline constexpr const char* kAttributionService = "attribution";
inline constexpr const char* kAnalyticsService = "analytics";

}  // namespace tessera
