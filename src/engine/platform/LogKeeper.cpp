/*
 * Keeps no lines: keepsLines() answers false and keep() discards its input.
 */
#include "engine/platform/LogKeeper.h"

namespace te {

bool LogKeeper::keepsLines() {
    return false;
}

void LogKeeper::keep(Log::Level, std::string_view) {}

}  // namespace te
