/*
 * Publishes the current component and notes the game-clock time at which it woke; registering only
 * writes a debug line.
 */
#include "services/Custom_PushNotification.h"

#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"

namespace tessera {

Custom_PushNotification* Custom_PushNotification::instance = nullptr;

namespace {
te::StaticReset s_reset([] { Custom_PushNotification::instance = nullptr; });
}  // namespace

void Custom_PushNotification::Awake() {
    instance = this;
    LEVEL_LOAD_TIME = te::Time::time();
}

void Custom_PushNotification::OnDestroy() {
    // A component that has been replaced must not clear its successor's pointer.
    if (instance == this) instance = nullptr;
}

void Custom_PushNotification::RegisterForNotif() {
    te::Log::debug("Calling for register");
}

}  // namespace tessera
