#pragma once
// The platform's native dialogs as the game calls them: a busy indicator and alerts with buttons,
// drawn by our UI above everything in the current scene (see DialogLayer). Without a scene every
// call does nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/DialogLayer.h"

namespace te {

class NativeDialogs {
public:
    using AlertButton = DialogLayer::AlertButton;

    /// Shows the busy indicator (title and message may be empty); showing it again updates the text.
    static void showBusyIndicator(const std::string& title = {}, const std::string& message = {});
    static void hideBusyIndicator();
    static bool isBusyIndicatorShown();

    /// Shows an alert; with no buttons it gets one "OK". An alert shown while another is open
    /// appears when that one closes.
    static void showAlert(std::string title, std::string message, std::vector<AlertButton> buttons = {},
                          std::function<void()> onDismiss = {});
    static bool isAlertShown();
    /// The alert on screen, or null.
    static const DialogLayer::Alert* currentAlert();
    /// Presses a button of the alert on screen (as the player would); false when there is none.
    static bool pressAlertButton(size_t index);
    /// Closes the alert on screen as the back key does.
    static bool dismissAlert();
    /// True in the frame whose back key closed an alert: other back-key handlers should then
    /// ignore that key press (the player meant the alert).
    static bool backKeyTakenThisFrame();
};

}  // namespace te
