#pragma once
// Overrides tuning values from the remote-configuration service: registers every remote key with
// the live record's value as its default, fetches (values younger than 10 hours come from the
// service's cache), and on the main thread writes the applied keys into the live record, then lets
// XML_CONSTANTS re-apply the quality profile and announce the change.
#include <atomic>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/RemoteValues.h"
#include "settings/XML_CONSTANTS.h"

namespace tessera {

class Custom_RemoteConfig : public te::Component {
public:
    using DISABLE_MODE = XML_CONSTANTS::DISABLE_MODE;
    /// Seconds fetched values stay fresh in the service's cache.
    static constexpr double kCacheExpirationSeconds = 10 * 3600;

    static Custom_RemoteConfig* instance;

    /// GLOBAL: values are fetched but never written.
    DISABLE_MODE _DISABLE_MODE = DISABLE_MODE::NONE;

    /// One fetch started by FetchDataAsync: done once its completion step ran (on the worker).
    struct FetchTask {
        std::atomic<bool> done{false};
        std::atomic<int> state{0};  ///< te::RemoteTaskState once done
    };

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Starts a fetch; its completion step runs on the service's worker thread.
    std::shared_ptr<const FetchTask> FetchDataAsync();
    /// The developer panel's fetch control.
    void Fetch_Btn_Click() { FetchDataAsync(); }
    /// Writes the applied keys into the live record (main thread), then OnRemoteConfigUpdate().
    void ApplyData();
    /// Registers the 48 keys with the live record's values.
    void SetDefaults();

    /// Every remote key in table order, and whether a fetched value is written back.
    struct Key {
        const char* name;
        bool applied;
    };
    static std::span<const Key> keys();

private:
    void completionStep(te::RemoteTaskState state);  // worker thread
};

}  // namespace tessera
