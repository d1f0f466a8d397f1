/*
 * Runs the vehicle tiles of the garage window: it collects them, decides which are unlocked, draws
 * the matching button on each and handles their clicks. The flags in ScS, the selection and the
 * badge state live in VehicleRecord, which the carousel also uses, so a change here is a change
 * there. Awake must gather the tiles before it loads the flags, and Start then grants free and
 * level-based entries and passes the selection to Vehicle_Manager. A video unlock spans two calls:
 * Video_Click claims the reward and Sucessfull_video collects it when the advertisement completes.
 */
#include "collection/Character_cls_New.h"

#include <algorithm>
#include <string>

#include "collection/Theme_cls_new.h"
#include "collection/VehicleRecord.h"
#include "collection/Vehicle_Manager.h"
#include "collection/ch_element.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/ui/Text.h"
#include "services/Custom_Advertisment.h"
#include "services/Custom_Analytics.h"
#include "services/Custom_Attribution.h"
#include "settings/Game_Manager.h"
#include "settings/XML_CONSTANTS.h"
#include "ui/AudioManager.h"
#include "ui/CustomHaptic.h"
#include "ui/LocalizeString.h"
#include "ui/PlayedLevel.h"
#include "ui/VeloGlobal.h"
#include "ui/Velo_Events.h"

namespace tessera {

Character_cls_New* Character_cls_New::instance = nullptr;
// This and the badge status below are aliases of the record's fields, not copies: assigning to
// them changes the record at once, and storing it is a separate step.
int& Character_cls_New::ScurrentSelected = VehicleRecord::shared().ScurrentSelected;
int& Character_cls_New::c_notificationStatus = VehicleRecord::shared().c_notificationStatus;
int Character_cls_New::character_Count = 0;

namespace {
te::StaticReset s_reset([] {
    Character_cls_New::instance = nullptr;
    Character_cls_New::character_Count = 0;
});

void show(const te::Ref<te::GameObject>& go, bool on) {
    if (te::GameObject* g = go.get()) g->setActive(on);
}

void setText(const te::Ref<te::Text>& t, const std::string& s) {
    if (te::Text* x = t.get()) x->setText(s);
}
}  // namespace

// ScS is bound to the record's own flags, which is why resizing the record's vector also makes
// room here.
Character_cls_New::Character_cls_New()
    : ScS(VehicleRecord::shared().ScS), lastUnlockedDistance(VehicleRecord::shared().lastUnlockedDistance) {}

// Gives null for an index out of range as well as for a tile that no longer exists, so callers
// test the result before touching ScS at the same position.
ch_element* Character_cls_New::entry(int i) const {
    if (i < 0 || i >= static_cast<int>(ch_Elements.size())) return nullptr;
    return ch_Elements[static_cast<size_t>(i)].get();
}

void Character_cls_New::Awake() {
    instance = this;
    listen(Custom_Advertisment::a_onRewardVideoComplete, [this] { Sucessfull_video(); });
    // The tiles, ordered by the number in their names; each then reads its own saved video counters.
    RefreshCharacter_Index();
    for (auto& e : ch_Elements)
        if (e) e->CustomAwake();
    // Needs character_Count, which RefreshCharacter_Index has just set.
    Read_Achievement_Data();
    // No badge until Start decides.
    for (auto& b : notifationSprites) show(b, false);
    show(notifationSprite, false);
    // The settings can arrive at a later time than this, so the test unlock waits for the event.
    listen(XML_CONSTANTS::on_XML_Loaded, [this] { on_XML_Update(); });
    // However the window goes (its X, the back key, a selection), the badge flag it cleared is
    // stored: a relaunch without any other save would otherwise bring the badge back.
    if (Velo_Events* w = new_character_Velo.get())
        listen(w->c_OnDirectDisable, [] { VehicleRecord::shared().WriteBadge(); });
}

void Character_cls_New::RefreshCharacter_Index() {
    ch_Elements.clear();
    if (te::GameObject* view = characterScrollView.get()) {
        std::vector<ch_element*> found;
        // The window may be closed while the scene is built: a tile counts when it is itself active.
        view->getComponentsInChildren(found, true);
        for (ch_element* e : found)
            if (e->storeype == ch_element::_STORETYPE::CHARACTER && e->gameObject().activeSelf())
                ch_Elements.emplace_back(e);
    }
    character_Count = static_cast<int>(ch_Elements.size());
    // The list only grows, with new entries locked (0). It must be at least as long as
    // ch_Elements, because the loops over the tiles index ScS without a check of their own.
    VehicleRecord::shared().ScS.resize(std::max(ScS.size(), ch_Elements.size()), 0);
    for (size_t i = 0; i < ch_Elements.size(); ++i) {
        // The sort below compares Index, so each tile has to know its number first.
        ch_Elements[i]->GetIndex();
        ch_Elements[i]->PlacedIndex = static_cast<int>(i);
    }
    // Comparing numbers puts 2 before 10, which a comparison of names would not; tiles with equal
    // numbers keep their order in the scroll view.
    std::stable_sort(
        ch_Elements.begin(), ch_Elements.end(),
        [](const te::Ref<ch_element>& a, const te::Ref<ch_element>& b) { return a->Index < b->Index; });
}

void Character_cls_New::Start() {
    te::Log::debug("intial before value {}", 0);
    // A first session has no news to show yet.
    if (Game_Manager::seassionCount > 1) invoke("RefreshNofication", 0.5f, [this] { RefreshNofication(); });
    // Free entries are owned from the start.
    for (int i = 0; i < character_Count; ++i) {
        ch_element* e = entry(i);
        if (!e) continue;
        // Done at every start, so an entry that becomes free later is also granted to players with
        // older saved flags.
        if (e->unlock_Type == ch_element::UNLOCKTYPE::FREE) ScS[static_cast<size_t>(i)] = 1;
        e->Unlock_Status = ScS[static_cast<size_t>(i)] == 1;
    }
    // Levels completed since the last launch may unlock entries before the tiles are drawn.
    current_Ch_Item = entry(ScurrentSelected);
    CheckForUnlock();
    RefreshCharacters_UI();
    Write_Achievement_Data();
    // Calls the manager directly, since this class's own Select_Click would also close the window.
    if (Vehicle_Manager::instance) Vehicle_Manager::instance->Select_Click(ScurrentSelected);
}

void Character_cls_New::OnDestroy() {
    // If another instance has already taken over the pointer, it is left alone.
    if (instance == this) instance = nullptr;
}

void Character_cls_New::OnApplicationPause(bool paused) {
    // A paused app may be ended without a further call, so the state is stored now and not just on
    // quit.
    if (paused) Write_Achievement_Data();
}

void Character_cls_New::OnApplicationQuit() {
    OnApplicationPause(true);
}

// Grants entries whose required level has been reached: at level 12, requirements of 10 and 12
// unlock and 15 stays locked. Unlike UnlockCharacter it is silent, with no sound, haptic or
// analytics event; the badge carries the news instead.
void Character_cls_New::CheckForUnlock() {
    // A player without a recorded level counts as being on level 1.
    const int level = PlayedLevel::Get().value_or(1);
    for (int i = 0; i < character_Count; ++i) {
        ch_element* e = entry(i);
        // Skipping entries already owned keeps an old unlock from raising the badge again.
        if (!e || ScS[static_cast<size_t>(i)] == 1 || e->unlock_Type != ch_element::UNLOCKTYPE::DISTANCE)
            continue;
        if (e->REQUIRED_DISTANCE_AMOUNT <= static_cast<float>(level)) {
            ScS[static_cast<size_t>(i)] = 1;
            c_notificationStatus = 1;
        }
    }
    Write_Achievement_Data();
    RefreshCharacters_UI();
}

void Character_cls_New::RefreshNofication() {
    // Everything is hidden first, so the badges vanish by themselves once both flags are 0.
    // Vehicles and themes share them, and either flag is enough to show them.
    for (auto& b : notifationSprites) show(b, false);
    show(notifationSprite, false);
    show(UnlockNotification, false);
    show(lock_Notification, false);
    if (c_notificationStatus > 0 || Theme_cls_new::t_notificationStatus > 0) {
        for (auto& b : notifationSprites) show(b, true);
        show(notifationSprite, true);
    }
}

// The flags choose the tab, so they are read before they are cleared. Vehicles win when both have
// news, and with no news the tabs stay as they were last left.
void Character_cls_New::Character_Window_Click(bool /*isGift*/) {
    // Open on the tab with the news.
    if (c_notificationStatus == 1) {
        show(velo_characterParent, true);
        show(velo_themeParent, false);
    } else if (Theme_cls_new::t_notificationStatus == 1) {
        show(velo_themeParent, true);
        show(velo_characterParent, false);
    }
    // The cleared character flag is stored when the window goes, or at pause or quit.
    c_notificationStatus = 0;
    Theme_cls_new::t_notificationStatus = 0;
    // The theme flag is stored right away, unlike the character flag.
    if (Theme_cls_new::instance) Theme_cls_new::instance->Write_Achievement_Data();
    // The badges go once the window has had time to open.
    invoke("RefreshNofication", 0.5f, [this] { RefreshNofication(); });
    if (Velo_Events* w = new_character_Velo.get()) w->gameObject().setActive(true);
    RefreshCharacters_UI();
}

void Character_cls_New::Close_Click() {
    if (Velo_Events* w = new_character_Velo.get()) w->CustomDisable();
}

// Redraws every tile from ScS. It only reads the flags, so code that changes one calls this
// afterwards to make the change visible.
void Character_cls_New::RefreshCharacters_UI() {
    for (int i = 0; i < character_Count; ++i) {
        ch_element* e = entry(i);
        if (!e) continue;
        e->Read_Data();  // the carousel may have counted a video since
        // Without this a button from the previous state, such as the video button of a vehicle
        // just unlocked, could stay beside the new one.
        e->HideAllButtons();
        const bool unlocked = ScS[static_cast<size_t>(i)] == 1;
        e->Unlock_Status = unlocked;
        if (unlocked) {
            e->MakeUnlock();
            show(e->select_btn, true);
            continue;
        }
        e->MakeLock();
        switch (e->unlock_Type) {
            case ch_element::UNLOCKTYPE::COINS:
                show(e->coin_btn, true);
                setText(e->lbl_require_coin, "<sprite=0> " + VeloGlobal::FormatNumber_Without_Decimal_Zero(
                                                                 e->REQUIRED_COIN_AMOUNT));
                break;
            case ch_element::UNLOCKTYPE::VIDEOS:
                show(e->video_btn, true);
                // Shows what remains: 5 required and 2 watched reads as 3 left.
                setText(e->lbl_require_video,
                        std::to_string(e->REQUIRED_VIDEO_AMOUNT - e->watchedVideoAmount) + " " +
                            LocalizeString::phrase("LEFT"));
                break;
            case ch_element::UNLOCKTYPE::DISTANCE:
                show(e->distance_btn, true);
                setText(e->lbl_require_distance, ch_element::shortestDecimal(e->REQUIRED_DISTANCE_AMOUNT) +
                                                     " " + LocalizeString::phrase("LEVELS"));
                break;
            case ch_element::UNLOCKTYPE::RETENTION:
                show(e->gift_tag, true);
                break;
            // Other types get no button. A free entry normally does not come this far, as Start
            // has already set its flag.
            default:
                break;
        }
    }
}

// Expects the index of an unlocked entry; select_btn is shown on unlocked tiles only. The
// selection must be assigned before ApplyCharacter, which takes no argument and reads it from the
// record.
void Character_cls_New::Select_Click(int index) {
    ScurrentSelected = index;
    ApplyCharacter();
    if (Velo_Events* w = new_character_Velo.get()) w->CustomDisable();
}

void Character_cls_New::ApplyCharacter() {
    Write_Achievement_Data();
    current_Ch_Item = entry(ScurrentSelected);
    if (Vehicle_Manager::instance) Vehicle_Manager::instance->Select_Click(ScurrentSelected);
}

// A level requirement cannot be met by a click, so this gives error feedback only; the unlock
// comes from CheckForUnlock.
void Character_cls_New::Distance_Click(int /*index*/) {
    if (AudioManager::instance) AudioManager::instance->PlayOneShot(AudioManager::instance->clip_Error);
    if (CustomHaptic::instance) CustomHaptic::instance->Trigger_Error();
}

void Character_cls_New::Coin_Click(int /*index*/) {}

// Shows a reward video for the tile, or waits for one and then calls itself again with the same
// index.
void Character_cls_New::Video_Click(int index) {
    Custom_Advertisment* ads = Custom_Advertisment::instance;
    if (!ads) return;
    if (ads->isRewardVideoAvailable(false)) {
        earnCharIndex = index;
        // Claimed before the video is shown, because the completion event also reaches the
        // carousel, and the claim decides which of the two counts it.
        VehicleRecord::shared().ClaimEarn(VehicleRecord::EARNER::TILES, index);
        ads->Show_Reward_Video(Custom_Advertisment::REWARD_TYPE::CHARACTER_EARN);
        Custom_Attribution::Log_Event("RV_Character");
        Custom_Analytics::Log_Event("RV_Character");
        return;
    }
    // One wait at a time: further taps, even on another tile, are dropped until it ends, so a
    // single video does not answer several requests.
    if (m_videoWait && isRoutineRunning(m_videoWait)) return;
    m_videoWait =
        startRoutine(Custom_Advertisment::WaitForRewardVideo([this, index] { Video_Click(index); }));
}

void Character_cls_New::Sucessfull_video() {
    Custom_Advertisment* ads = Custom_Advertisment::instance;
    // The event fires for reward videos of other kinds too, so the type is checked before the
    // claim is taken.
    if (!ads || ads->rewardType != Custom_Advertisment::REWARD_TYPE::CHARACTER_EARN) return;
    // Only the video this window asked for: the carousel counts its own.
    int index = -1;
    if (!VehicleRecord::shared().TakeEarn(VehicleRecord::EARNER::TILES, index)) return;
    earnCharIndex = index;
    te::Log::debug("sucessful vido {}", earnCharIndex);
    ch_element* e = entry(earnCharIndex);
    if (!e) return;
    e->Read_Data();
    // The count is raised in the record and then read back, so the check below sees the new total
    // and not the tile's older copy.
    VehicleRecord::shared().AddWatched(e->Index);
    e->Read_Data();
    // With 3 required, the third video brings the difference to 0 and unlocks. The flag test keeps
    // an extra video from repeating the unlock sound and event.
    if (e->REQUIRED_VIDEO_AMOUNT - e->watchedVideoAmount <= 0 && ScS[static_cast<size_t>(earnCharIndex)] != 1)
        UnlockCharacter(earnCharIndex);
    e->Write_Data();
    RefreshCharacters_UI();
}

// Sets and stores the flag before the feedback, but leaves the tiles as they are; the caller
// redraws them.
void Character_cls_New::UnlockCharacter(int ch_Index) {
    ch_element* e = entry(ch_Index);
    if (!e) return;
    ScS[static_cast<size_t>(ch_Index)] = 1;
    Write_Achievement_Data();
    // Retention entries, the ones with a gift tag, are not reported from here.
    if (e->unlock_Type != ch_element::UNLOCKTYPE::RETENTION) Custom_Analytics::LogVehicleUnlock(ch_Index);
    if (CustomHaptic::instance) CustomHaptic::instance->Trigger_Medium();
    if (AudioManager::instance)
        AudioManager::instance->PlayOneShot(AudioManager::instance->clip_New_Character);
}

void Character_cls_New::Read_Achievement_Data() {
    // The tile count is passed along, so the tiles must have been collected by now.
    VehicleRecord::shared().ReadFlags(character_Count, DEFAULT_CHAR_INDEX);
}

// Stores the unlock flags and the badge together, so a new unlock and its notice reach storage in
// the same call.
void Character_cls_New::Write_Achievement_Data() {
    VehicleRecord::shared().WriteFlags();
    VehicleRecord::shared().WriteBadge();
}

void Character_cls_New::TestUnlockAll() {
    // Fills the whole list, including any flags beyond the current tiles. The tiles show it at the
    // next RefreshCharacters_UI.
    std::fill(ScS.begin(), ScS.end(), 1);
    Write_Achievement_Data();
}

void Character_cls_New::on_XML_Update() {
    // Only the value 1 unlocks everything. The flags are saved, so the vehicles stay unlocked
    // after the setting changes back.
    if (XML_CONSTANTS::instance && XML_CONSTANTS::instance->VARIABLE.TEST_STATUS_UPGRADE == 1)
        TestUnlockAll();
}

}  // namespace tessera
