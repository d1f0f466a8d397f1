#include "engine/core/StaticRegistry.h"

#include <vector>

namespace te {

static std::vector<void (*)()>& resets() {
    static std::vector<void (*)()> r;  // function-local: safe whatever the static init order
    return r;
}

void StaticRegistry::add(void (*reset)()) { resets().push_back(reset); }

void StaticRegistry::resetAll() {
    for (auto fn : resets()) fn();
}

}  // namespace te
