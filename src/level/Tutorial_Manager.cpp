#include "level/Tutorial_Manager.h"

#include "engine/core/StaticRegistry.h"

Tutorial_Manager* Tutorial_Manager::instance = nullptr;

namespace {
te::StaticReset s_reset([] { Tutorial_Manager::instance = nullptr; });
}

void Tutorial_Manager::Awake() {
    instance = this;
}

void Tutorial_Manager::OnDestroy() {
    if (instance == this) instance = nullptr;
}
