#pragma once
// The trace's view of the economy: the economy windows on screen ("popups", in the order they are
// built), the booster's state and the scooper's scale, and the offline window's count-up.
namespace tessera {

/// Adds the "popups", "booster" and "offline" probes to TraceProbes.
void addEconomyProbes();

}  // namespace tessera
