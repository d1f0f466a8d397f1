/*
 * Holds the storage for the instance pointer and clears it when the component it names is
 * destroyed.
 */
#include "services/Custom_SocialSDK.h"

#include "engine/core/StaticRegistry.h"

namespace tessera {

Custom_SocialSDK* Custom_SocialSDK::instance = nullptr;

namespace {
te::StaticReset s_reset([] { Custom_SocialSDK::instance = nullptr; });
}  // namespace

void Custom_SocialSDK::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace tessera
