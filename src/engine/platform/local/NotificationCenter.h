#pragma once
// Delivers local notifications that fall due while the game runs: once a second it takes the due
// ones from the store and shows each as a banner over the game for a few seconds, one at a time.
#include <deque>
#include <optional>

#include "engine/core/Event.h"
#include "engine/core/SceneSystem.h"
#include "engine/platform/local/LocalNotifications.h"

namespace te {

class Scene;

class NotificationCenter : public SceneSystem {
public:
    explicit NotificationCenter(Scene& scene);
    int order() const override { return 51; }

    /// The store to read (tests); by default LocalNotifications::shared().
    void setStore(LocalNotifications* store) { m_store = store; }
    /// Seconds a banner stays up.
    float bannerSeconds = 4.0f;
    /// The banner on screen, if any.
    const std::optional<LocalNotification>& banner() const { return m_banner; }
    /// Raised once per delivered notification, when its banner appears (not for notices).
    Event<const LocalNotification&> onDelivered;
    /// Shows a message of the game itself (not a stored notification) as a banner, in turn.
    void showNotice(std::string title, std::string message);

    void onUpdate(float dt, float unscaledDt) override;

private:
    LocalNotifications* m_store = nullptr;
    struct Queued {
        LocalNotification n;
        bool notice = false;
    };
    std::deque<Queued> m_queue;
    std::optional<LocalNotification> m_banner;
    float m_bannerLeft = 0;
    float m_pollLeft = 0;
};

}  // namespace te
