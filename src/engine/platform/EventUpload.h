#pragma once
// What the game asks of the analytics upload: where and how to send the recorded events. The
// implementation is a scene system that src/app installs; without one, configuring does nothing.
#include <cstddef>
#include <cstdint>
#include <string>

namespace te {

class Scene;

struct EventCollectorConfig {
    std::string url;                   ///< collector address; empty = no upload
    size_t batchSize = 50;             ///< events per request
    float intervalSeconds = 10.0f;     ///< pause between checks when the outbox was empty
    float retryInitialSeconds = 5.0f;  ///< first back-off after a failure
    float retryMaxSeconds = 300.0f;    ///< back-off doubles up to this
    float timeoutSeconds = 15.0f;
    std::string writeKey;    ///< sent as X-Write-Key: which build the events come from; empty = none
    std::string installId;   ///< this installation, sent with every batch; empty = none
    int64_t firstLaunchMs = 0;  ///< Unix ms of the installation's first launch, sent with the install id
};

class EventUpload {
public:
    virtual ~EventUpload() = default;

    /// The upload of `scene`: the installed one, else one that sends nothing. Lives as long as the scene.
    static EventUpload& of(Scene& scene);
    /// Makes `find` the way of() reaches a scene's upload; null goes back to sending nothing.
    static void install(EventUpload& (*find)(Scene&));

    /// Starts (or changes) uploading; the first batch goes on the next frame.
    virtual void configure(EventCollectorConfig config) = 0;
};

}  // namespace te
