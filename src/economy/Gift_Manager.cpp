#include "economy/Gift_Manager.h"

#include <cmath>

#include "economy/StoredTime.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticRegistry.h"
#include "engine/platform/Notifications.h"
#include "engine/platform/WallClock.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "ui/LocalizeString.h"
#include "ui/UI_Manager.h"
#include "ui/VeloGlobal.h"
#include "ui/Velo_Events.h"

namespace tessera {

Gift_Manager* Gift_Manager::instance = nullptr;
int Gift_Manager::currentGiftIndex = 0;

namespace {
te::StaticReset s_reset([] {
    Gift_Manager::instance = nullptr;
    Gift_Manager::currentGiftIndex = 0;
});
}  // namespace

// The mark is tied to the position in the list, "takenstatus0" for the first gift, so reordering
// the list would hand saved marks to other gifts.
std::string Gift_Manager::TakenKey(int index) {
    return "takenstatus" + std::to_string(index);
}

std::string Gift_Manager::NotificationText(const RETENTION_GIFT& g) {
    // The message in the player's language (when it is translated), then the car, the dust and the gift.
    return LocalizeString::phrase(g.notificatonMessage) + " " + "\U0001F697" + "\U0001F4A8" + "\U0001F381";
}

void Gift_Manager::Awake() {
    instance = this;
    ReadData();
}

void Gift_Manager::Start() {
    CheckForGift();
    invoke("PrepareNotifcations", 1.0f, [this] { PrepareNotifcations(); });
}

void Gift_Manager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Loops over retention_gift, so the list must be filled before Awake or no taken marks are
// restored.
void Gift_Manager::ReadData() {
    // A missing or damaged time is now: the first launch records it.
    const int64_t now = te::WallClock::nowMs();
    appInstallTime = StoredTime::Read("appInstallTime").value_or(now);
    lastGiftTime = StoredTime::Read("lastGiftTime").value_or(now);
    for (size_t i = 0; i < retention_gift.size(); ++i)
        retention_gift[i].takenStatus =
            te::PlayerPrefs::getInt(TakenKey(static_cast<int>(i)), retention_gift[i].takenStatus);
}

void Gift_Manager::WriteData() {
    StoredTime::Write("appInstallTime", appInstallTime);
    StoredTime::Write("lastGiftTime", lastGiftTime);
    for (size_t i = 0; i < retention_gift.size(); ++i)
        te::PlayerPrefs::setInt(TakenKey(static_cast<int>(i)), retention_gift[i].takenStatus);
}

void Gift_Manager::CheckForGift() {
    // Saves the install time on the first launch.
    WriteData();
    // The first gift due and not taken, in list order.
    const int64_t now = te::WallClock::nowMs();
    // List order decides, not the due time. With gifts at 24 and 48 hours and a player returning
    // after three days, this launch picks the first and the next launch the second.
    for (size_t i = 0; i < retention_gift.size(); ++i) {
        RETENTION_GIFT& g = retention_gift[i];
        // Hours become milliseconds: 1.5 gives 5400000. Rounding keeps a fraction that a float
        // cannot hold exactly from losing a millisecond.
        const int64_t due = appInstallTime + static_cast<int64_t>(std::llround(g.hours * 3600000.0));
        if (due > now || g.takenStatus == 1) continue;
        // Taken from this moment, whether or not the button is pressed.
        g.availableStatus = 1;
        g.takenStatus = 1;
        WriteData();
        // 4
        if (te::Text* t = gift_Number.get()) t->setText(std::to_string(i + 1));
        // Zero-based, whereas the number on the button is one higher.
        currentGiftIndex = static_cast<int>(i);
        return;
    }
}

// A second press while the sequence is still fading is ignored, so the gift is not handed over
// twice.
void Gift_Manager::GiftClick() {
    if (m_sequence && isRoutineRunning(m_sequence)) return;
    m_sequence = startRoutine(GiftSequence());
}

te::Routine Gift_Manager::GiftSequence() {
    // The fade covers the swap of screens.
    if (UI_Manager::instance) UI_Manager::instance->DoFade(VeloGlobal::HexToColor("202020FF"), 0.3f);
    co_await te::wait(0.3f);
    // Read after the wait, and the range check also covers an empty list. No suspension follows,
    // so the reference below is not held across a wait.
    const int at = currentGiftIndex;
    if (at < 0 || at >= static_cast<int>(retention_gift.size())) co_return;
    RETENTION_GIFT& g = retention_gift[static_cast<size_t>(at)];
    // 2
    lastGiftTime = te::WallClock::nowMs();
    if (Velo_Events* b = velo_GiftButton.get(); b && b->gameObject().activeSelf()) b->CustomDisable();
    g.takenStatus = 1;
    // Each callback is tested first, since calling an empty std::function throws.
    if (collection.ShowItem) collection.ShowItem(g.giftItem);
    // 3
    if (collection.UnlockCharacter) collection.UnlockCharacter(g.giftItem);
    // The window opens on the gift's item; the player's choice comes back afterwards.
    const int selected = collection.getSelected ? collection.getSelected() : 0;
    // The choice is switched before the update and the window call, so both run with the gift's
    // item selected.
    if (collection.setSelected) collection.setSelected(g.giftItem);
    if (collection.UpdatePlacedIndex) collection.UpdatePlacedIndex();
    WriteData();
    if (collection.Character_Window_Click) collection.Character_Window_Click(true);
    if (collection.setSelected) collection.setSelected(selected);
    // The window saved the gift's item as the choice while it opened; a quit with the window open
    // would otherwise hand the player a vehicle they never chose at the next launch.
    if (collection.SaveSelection) collection.SaveSelection();
}

void Gift_Manager::PrepareNotifcations() {
    te::Notifications& n = te::Notifications::current();
    // A launch schedules everything anew; delivered ones go too.
    for (size_t i = 0; i < retention_gift.size(); ++i) n.cancel(static_cast<int>(i));
    n.clearDelivered();
    // One per gift still to come; a gift already due gets none.
    const double sinceInstall = static_cast<double>(te::WallClock::nowMs() - appInstallTime) / 1000.0;
    for (size_t i = 0; i < retention_gift.size(); ++i) {
        const RETENTION_GIFT& g = retention_gift[i];
        if (g.takenStatus == 1) continue;
        // Truncated towards zero, as the whole-second delay always was.
        const int64_t delay = static_cast<int64_t>(static_cast<double>(g.hours) * 3600.0 - sinceInstall);
        if (delay < 0) continue;
        te::LocalNotification note;
        note.id = static_cast<int>(i);
        note.title = NotificationTitle;
        note.message = NotificationText(g);
        note.accent = te::Color::FromBytes(87, 227, 255, 255);
        note.sound = note.vibrate = note.lights = true;
        note.channel = "default";
        n.scheduleIn(note, delay * 1000);
    }
}

}  // namespace tessera
