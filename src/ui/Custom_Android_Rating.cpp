/*
 * Counts rating opportunities in a stored counter and opens a star window when enough have passed
 * or when asked directly. StarClick records the choice, and Submit_Click sends low ratings to a
 * feedback mail and high ones to the store page. Each way out through NotNow_Click or Submit_Click
 * saves a new counter value, which decides how later calls to CheckForRating behave.
 */
#include "ui/Custom_Android_Rating.h"

#include "engine/core/GameObject.h"
#include "engine/core/StaticRegistry.h"
#include "engine/platform/AppInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/LinkAddresses.h"
#include "ui/UI_Links.h"
#include "ui/VeloGlobal.h"
#include "ui/Velo_Events.h"

namespace tessera {

Custom_Android_Rating* Custom_Android_Rating::instace = nullptr;
int Custom_Android_Rating::ActiveRating = 0;
int Custom_Android_Rating::ratingCounter = 0;

namespace {
te::StaticReset s_reset([] {
    Custom_Android_Rating::instace = nullptr;
    Custom_Android_Rating::ActiveRating = 0;
    Custom_Android_Rating::ratingCounter = 0;
});
constexpr const char* kCounterKey = "ratingCounter";
}  // namespace

void Custom_Android_Rating::Awake() {
    instace = this;
    ratingCounter = te::PlayerPrefs::getInt(kCounterKey, 0);
    VeloGlobal::CustomActive(mainMenuRateBtn.get(), ratingCounter > 9);
}

void Custom_Android_Rating::OnDestroy() {
    if (instace == this) instace = nullptr;
}

void Custom_Android_Rating::save() {
    te::PlayerPrefs::setInt(kCounterKey, ratingCounter);
}

void Custom_Android_Rating::CheckForRating(bool isDirect) {
    // A direct request opens the window at once, unless the counter is negative; then it only
    // counts, like an indirect one.
    if (!isDirect || ratingCounter < 0) {
        ratingCounter += 1;
        save();
        VeloGlobal::CustomActive(mainMenuRateBtn.get(), ratingCounter > 5);
        // Going from 19 to 20 opens the window. If isReachable is false the counter stays saved,
        // so the next counted call tries again.
        if (te::AppInfo::isReachable() && ratingCounter >= 20) OpenWindow();
        return;
    }
    OpenWindow();
}

void Custom_Android_Rating::OpenWindow() {
    if (te::Text* t = submitLbl.get()) t->color = deActiveStarColor;
    // A window opened again shows no stars chosen, as ActiveRating says.
    for (auto& s : stars)
        if (te::Image* img = s.get()) img->color = deActiveStarColor;
    if (Velo_Events* w = velo_window.get()) w->gameObject().setActive(true);
    // Zero means no star chosen, which makes Submit_Click do nothing until StarClick runs.
    ActiveRating = 0;
}

void Custom_Android_Rating::StarClick(int number) {
    ActiveRating = number;
    for (auto& s : stars)
        if (te::Image* img = s.get()) img->color = deActiveStarColor;
    // Choosing 4 lights indices 0 to 3; the size check keeps a larger number within the list.
    for (int i = 0; i < number && i < static_cast<int>(stars.size()); ++i)
        if (te::Image* img = stars[static_cast<size_t>(i)].get()) img->color = activeStarColor;
    if (te::Text* t = submitLbl.get()) t->color = activeStarColor;
}

void Custom_Android_Rating::closeWindow() {
    VeloGlobal::CustomActive(mainMenuRateBtn.get(), false);
    if (Velo_Events* w = velo_window.get(); w && w->gameObject().activeSelf()) w->CustomDisable();
}

void Custom_Android_Rating::NotNow_Click() {
    // Starting again from 0, it takes twenty more counted calls to reach the threshold.
    ratingCounter = 0;
    save();
    closeWindow();
}

void Custom_Android_Rating::Submit_Click() {
    if (ActiveRating == 0) return;
    // A rating of 3 goes to the mail, 4 to the store.
    if (ActiveRating <= 3) {
        ratingCounter = kLowRating;
        save();
        te::AppInfo::openURL(FeedbackMailLink());
    } else {
        ratingCounter = kHighRating;
        // This call also saves the counter set just above, so the branch has no save of its own.
        OpenRating_Playstore();
    }
    closeWindow();
}

void Custom_Android_Rating::OpenRating_Playstore() {
    save();
    te::AppInfo::openURL(LinkAddresses::Get().android_RatingLink);
}

std::string Custom_Android_Rating::FeedbackMailLink() const {
    // Subject and body are escaped because spaces and punctuation would break the link; the
    // address goes in as it is.
    return "mailto:" + supportMail + "?subject=" + UI_Links::MyEscapeURL("Pavlet Issues") +
           "&body=" + UI_Links::MyEscapeURL("Tell us what you didn't like  ");
}

}  // namespace tessera
