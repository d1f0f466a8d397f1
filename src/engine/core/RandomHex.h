#pragma once
// Identifiers that must differ between processes and installations (sessions, installs): from the
// system's random source, never from the scene's generator, which is seeded for replays.
#include <string>

namespace te {

/// `bytes` random bytes as lower-case hex digits (twice as many characters).
std::string randomHex(int bytes);

}  // namespace te
