#pragma once
// The trace's view of the economy: the economy windows on screen ("popups", in the order they are
// built), the booster's state and the scooper's scale, the offline window's count-up, and the gift
// button with the carousel it opens.
namespace tessera {

/// Adds the "popups", "booster", "offline" and "gift" probes to TraceProbes.
void addEconomyProbes();

}  // namespace tessera
