#pragma once
// The seam to a per-user cloud key-value store that mirrors collection progress across devices.
// Without a store every operation is empty: writes are dropped and reads answer 0 (no value). With
// a shared folder (--cloud-dir) the same operations read and write it.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace te {
class CloudStore;
}

namespace tessera {

class iCloud_Manager : public te::Component {
public:
    static iCloud_Manager* instance;

    /// The store behind the operations; none gives the empty behaviour.
    std::shared_ptr<te::CloudStore> store;

    /// How long a write held back by a busy store waits before it is tried again, doubling up to
    /// kMaxRetryDelay while the store stays busy (real seconds of the frame clock).
    static constexpr double kFirstRetryDelay = 0.5, kMaxRetryDelay = 8.0;
    /// How long pause and quit keep trying a busy store before they give up (wall milliseconds).
    static constexpr int kFlushPatienceMs = 200;

    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    void Write_iCloud_Key(std::string_view key, std::string_view value);
    void Write_iCloud_Character_Key(std::string_view key, std::string_view value);
    /// 0 means no value (also a value that is not an integer).
    int ReadCharacterKey(std::string_view key) const;
    float ReadKey_Float(std::string_view key) const;
    int ReadKey_Integer(std::string_view key) const;
    void LoadProgress() {}
    /// Waits for the end of three frames, then ends.
    te::Routine LoadProgressRoutine();

private:
    void retryLater();
    double m_nextTry = 0;
    double m_delay = kFirstRetryDelay;
};

}  // namespace tessera
