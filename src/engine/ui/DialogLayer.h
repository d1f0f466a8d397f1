#pragma once
// The native dialogs of one scene, drawn by our UI above everything else: a busy indicator and
// alerts with a title, a message and buttons. While either is shown, a dimming layer takes every
// press, so the screen beneath cannot be used. Alerts shown while one is open wait their turn.
// Game code reaches it through NativeDialogs.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Connection.h"
#include "engine/core/Ref.h"

namespace te {

class Scene;
class GameObject;
class Text;
class Button;

class DialogLayer {
public:
    struct AlertButton {
        std::string label;
        std::function<void()> onPress;  ///< may be empty
    };
    struct Alert {
        std::string title;
        std::string message;
        std::vector<AlertButton> buttons;  ///< none gives one "OK"
        std::function<void()> onDismiss;   ///< the back key closed it; may be empty
    };

    explicit DialogLayer(Scene& scene);

    void showBusy(const std::string& title, const std::string& message);
    void hideBusy();
    bool busyShown() const { return m_busyShown; }

    void showAlert(Alert alert);
    bool alertShown() const { return !m_alerts.empty(); }
    /// The alert on screen, or null.
    const Alert* alert() const { return m_alerts.empty() ? nullptr : &m_alerts.front(); }
    /// Alerts waiting behind the one on screen.
    size_t waitingAlerts() const { return m_alerts.empty() ? 0 : m_alerts.size() - 1; }
    /// Presses a button of the alert on screen: it closes, then the button's callback runs.
    bool pressButton(size_t index);
    /// Closes the alert on screen as the back key does, then runs its onDismiss.
    bool dismiss();
    /// The back key closed the alert on screen (the UI system calls this on the key's release).
    bool dismissByBackKey();
    /// Frame number of the last back key that closed an alert (-1: none).
    int backKeyFrame() const { return m_backKeyFrame; }

    /// The object holding the dialogs' widgets (created on first use), for tests and the bot.
    GameObject* root() const { return m_root.get(); }
    /// Buttons of the alert on screen, in order.
    std::vector<Button*> alertButtons() const;

    /// Turns the busy indicator's spinner.
    void update(float unscaledDt);

private:
    void build();
    void refresh();
    void presentFront();
    void closeFront();

    Scene& m_scene;
    Ref<GameObject> m_root, m_blocker, m_busy, m_spinner, m_alertPanel, m_buttonRow;
    Ref<Text> m_busyText, m_alertTitle, m_alertMessage;
    std::vector<Ref<GameObject>> m_buttonObjects;
    std::vector<Connection> m_buttonPresses;  // end with the alert's buttons
    std::deque<Alert> m_alerts;
    bool m_busyShown = false;
    float m_spinAngle = 0;
    int m_backKeyFrame = -1;
};

}  // namespace te
