#pragma once
// The screen layer's scene data (assets/data/ui.json): the palette, the texts, a few layout values,
// the window timings and the sounds. Every key is optional and starts at the shipped look; an
// unknown key or a bad value is an error naming the file and the key.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/data/DataResult.h"
#include "engine/data/LateFiles.h"
#include "engine/math/Color.h"

namespace te {
class AudioClip;
}

namespace tessera {

struct UiSceneData {
    struct Palette {
        te::Color ink = te::Color::FromBytes(43, 45, 66);       ///< dark text on panels
        te::Color light = te::Color::white();                   ///< text over the board
        te::Color panel = te::Color::white();                   ///< window cards
        te::Color accent = te::Color::FromBytes(255, 138, 61);  ///< buttons, the title
        te::Color good = te::Color::FromBytes(61, 196, 107);    ///< the next button, switches on
        te::Color muted = te::Color::FromBytes(184, 188, 203);  ///< switches off, secondary buttons
        te::Color dim = te::Color(0.05f, 0.06f, 0.12f, 0.55f);  ///< behind windows
        te::Color track = te::Color(0.0f, 0.0f, 0.0f, 0.28f);   ///< the progress bar's groove
        te::Color fill = te::Color::FromBytes(255, 201, 60);    ///< the progress bar's fill
        te::Color shadow = te::Color(0.0f, 0.0f, 0.0f, 0.22f);  ///< under cards and buttons
    } colors;
    struct Texts {
        std::string title = "TESSERA";
        std::string hint = "DRAG TO PLAY";
        std::string levelPrefix = "LEVEL ";
        std::string next = "NEXT";
        std::string completed = "COMPLETED!";
        std::string tapToBreak = "TAP TO BREAK";
        std::string skip = "SKIP";
        std::string settings = "SETTINGS";
        std::string music = "MUSIC";
        std::string sound = "SOUND";
        std::string haptic = "VIBRATION";
        std::string on = "ON";
        std::string off = "OFF";
        std::string support = "SUPPORT";
        std::string website = "WEBSITE";
        std::string rate = "RATE US";
        // The tutorial's instructions.
        std::string speedUp = "HOLD TO SPEED UP";
        std::string spin = "HOLD TO FLIP";
        // The consent dialog.
        std::string consentTitle = "Your privacy";
        std::string consentBody =
            "We use your data to show ads that suit you and to learn how the game is played. Choose what "
            "you allow; you can change it later from the i button.";
        std::string consentAds = "Personalised ads";
        std::string consentAnalytics = "Analytics";
        std::string accept = "ACCEPT";
        std::string consentContinue = "CONTINUE";
        std::string privacyPolicy = "PRIVACY POLICY";
        // The rating window.
        std::string rateTitle = "ENJOYING TESSERA?";
        std::string rateMessage = "How many stars would you give us?";
        std::string notNow = "NOT NOW";
        std::string submit = "SUBMIT";
        // The loading screen.
        std::string loading = "LOADING";
        // The alert when no rewarded video comes, and its button.
        std::string videoNotAvailable = "Sorry, video not available right now";
        std::string ok = "OK";

        /// Every text with its key in ui.json (and in localization.json), in declaration order.
        static const std::vector<std::pair<const char*, std::string Texts::*>>& keys();
    } texts;
    struct Layout {
        float hudTop = 78;          ///< reference units from the top to the HUD's row
        float hudSide = 40;         ///< reference units from the left and right edges to the HUD's buttons
        float progressWidth = 280;  ///< the progress bar's length between the two level badges
        float titleY = 0.70f;       ///< the title's height, share of the screen from the bottom
        float hintBottom = 86;      ///< reference units from the bottom to the "drag" hint's box
        float instructionY = 0.33f;  ///< the tutorial's instruction line's height, under the board
        float gestureY = 0.16f;      ///< the tutorial's hand's height, under its instruction
        float bannerY = 0.70f;      ///< the completion banner's height
    } layout;
    struct Timings {
        float windowClose = 0.3f;      ///< seconds of a window's closing animation (its disableTime)
        float windowOpen = 0.35f;      ///< seconds of its opening animation
        float viewFade = 0.25f;        ///< menu and gameplay views' fades
        float nextLock = 1.0f;         ///< seconds the next button stays locked after a click
        float crossPromoDelay = 0.5f;  ///< seconds after the menu opens before the cross-promotion shows
    } timings;
    struct Sound {
        std::string file;  ///< relative to the assets folder; empty: none
        float volume = 1;
        std::shared_ptr<te::AudioClip> clip;  ///< loaded by Load
    };
    Sound click{"sounds/click.wav", 0.6f, nullptr};
    Sound error{"sounds/error.wav", 0.8f, nullptr};
    Sound shopSwipe{"sounds/click.wav", 0.5f, nullptr};
    Sound newCharacter{"sounds/new_item.wav", 0.9f, nullptr};
    Sound levelComplete{"sounds/level_complete.wav", 1.0f, nullptr};
    Sound pictureDone{"sounds/picture_done.wav", 0.8f, nullptr};
    Sound music{"sounds/music_loop.wav", 0.45f, nullptr};

    /// Parses and validates JSON text (the sounds are named, not loaded); `fileName` names it in errors.
    static te::DataResult<UiSceneData> parse(std::string_view text, std::string_view fileName);
    /// Reads `assetsDir`/data/ui.json and loads the sounds it names; a missing file or sound is an
    /// error, unless `late` lists the sound and it has not come yet: its clip then reads it when it
    /// has (AudioClip::later).
    static te::DataResult<UiSceneData> load(const std::string& assetsDir, const te::LateFiles& late = {});
};

}  // namespace tessera
