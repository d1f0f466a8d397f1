/*
 * Runs the theme tiles: loads the unlock flags and the selection, shows each locked tile the
 * button its rule calls for, and hands the chosen theme to DayNight_Manager. Awake fills
 * ch_Elements and StS side by side, so one index serves the tile, its flag and its saved key.
 * Start then grants the free themes and applies the stored selection. Later unlocks come from the
 * high score in CheckForUnlock or from a finished reward video in Sucessfull_video. StS decides
 * what is unlocked; the tiles' Unlock_Status is a copy of it.
 */
#include "collection/Theme_cls_new.h"

#include <string>

#include "collection/DayNight_Manager.h"
#include "collection/ch_element.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/storage/CheckedPrefs.h"
#include "engine/ui/Text.h"
#include "services/Custom_Advertisment.h"
#include "settings/Game_Manager.h"
#include "ui/AudioManager.h"
#include "ui/CustomHaptic.h"
#include "ui/LocalizeString.h"
#include "ui/VeloGlobal.h"
#include "ui/Velo_Events.h"

namespace tessera {

Theme_cls_new* Theme_cls_new::instance = nullptr;
int Theme_cls_new::ScurrentThemeSelected = 0;
int Theme_cls_new::t_notificationStatus = 0;
int Theme_cls_new::character_Count = 0;

namespace {
te::StaticReset s_reset([] {
    Theme_cls_new::instance = nullptr;
    Theme_cls_new::ScurrentThemeSelected = 0;
    Theme_cls_new::t_notificationStatus = 0;
    Theme_cls_new::character_Count = 0;
});

void show(const te::Ref<te::GameObject>& go, bool on) {
    if (te::GameObject* g = go.get()) g->setActive(on);
}
void setText(const te::Ref<te::Text>& t, const std::string& s) {
    if (te::Text* x = t.get()) x->setText(s);
}
// The tile at position 3 is saved as "StS3", so reordering the tiles would hand saved unlocks to
// other themes.
std::string flagKey(int i) {
    return "StS" + std::to_string(i);
}
}  // namespace

// Null for an index outside the list, such as the -1 that earnCharIndex starts with, so callers
// test the result.
ch_element* Theme_cls_new::entry(int i) const {
    if (i < 0 || i >= static_cast<int>(ch_Elements.size())) return nullptr;
    return ch_Elements[static_cast<size_t>(i)].get();
}

void Theme_cls_new::Awake() {
    instance = this;
    // The event does not say which reward was earned; Sucessfull_video sorts that out by the
    // reward type.
    listen(Custom_Advertisment::a_onRewardVideoComplete, [this] { Sucessfull_video(); });
    ch_Elements.clear();
    if (te::GameObject* view = characterScrollView.get()) {
        std::vector<ch_element*> found;
        view->getComponentsInChildren(found, true);
        // Tiles of other store types under the same view are left out, and positions count theme
        // tiles alone.
        for (ch_element* e : found)
            if (e->storeype == ch_element::_STORETYPE::THEMES) ch_Elements.emplace_back(e);
    }
    character_Count = static_cast<int>(ch_Elements.size());
    // Sized after the list is filled: the loops here index StS by tile position without a check of
    // their own.
    StS.assign(ch_Elements.size(), 0);
    for (size_t i = 0; i < ch_Elements.size(); ++i) {
        ch_Elements[i]->GetIndex();
        ch_Elements[i]->PlacedIndex = static_cast<int>(i);
        ch_Elements[i]->Read_Data();
    }
    for (int i = 0; i < character_Count; ++i)
        StS[static_cast<size_t>(i)] = te::CheckedPrefs::getInt(flagKey(i), 0);
    // The default counts only until a selection has been saved.
    ScurrentThemeSelected = te::CheckedPrefs::getInt("ScurrentThemeSelected", DEFAULT_CHAR_INDEX);
    t_notificationStatus = te::CheckedPrefs::getInt("t_notificationStatus", 0);
}

void Theme_cls_new::Start() {
    for (int i = 0; i < character_Count; ++i) {
        ch_element* e = entry(i);
        if (!e) continue;
        // Set in StS rather than just on the tile, because RefreshCharacters_UI copies the flag
        // back over Unlock_Status.
        if (e->unlock_Type == ch_element::UNLOCKTYPE::FREE) StS[static_cast<size_t>(i)] = 1;
        e->Unlock_Status = StS[static_cast<size_t>(i)] == 1;
    }
    CheckForUnlock();
    RefreshCharacters_UI();
    Write_Achievement_Data();
    ApplyCharacter();
}

void Theme_cls_new::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Unlocks by progress alone. The limit is inclusive: a requirement of 50 is met by a high score of
// 50. Tiles already unlocked are skipped, so the notification is raised by new unlocks only.
void Theme_cls_new::CheckForUnlock() {
    for (int i = 0; i < character_Count; ++i) {
        ch_element* e = entry(i);
        if (!e || StS[static_cast<size_t>(i)] == 1 || e->unlock_Type != ch_element::UNLOCKTYPE::DISTANCE)
            continue;
        if (e->REQUIRED_DISTANCE_AMOUNT <= static_cast<float>(Game_Manager::HighScore)) {
            StS[static_cast<size_t>(i)] = 1;
            t_notificationStatus = 1;
        }
    }
    Write_Achievement_Data();
    RefreshCharacters_UI();
}

void Theme_cls_new::RefreshCharacters_UI() {
    for (int i = 0; i < character_Count; ++i) {
        ch_element* e = entry(i);
        if (!e) continue;
        // Clears the buttons of the previous state first; a tile that has just been unlocked would
        // otherwise keep its old one.
        e->HideAllButtons();
        e->Unlock_Status = StS[static_cast<size_t>(i)] == 1;
        // An unlocked tile offers selection whatever its rule was.
        if (e->Unlock_Status) {
            show(e->select_btn, true);
            continue;
        }
        switch (e->unlock_Type) {
            case ch_element::UNLOCKTYPE::COINS:
                show(e->coin_btn, true);
                setText(e->lbl_require_coin, "<sprite=0>" + VeloGlobal::FormatNumber_Without_Decimal_Zero(
                                                                e->REQUIRED_COIN_AMOUNT));
                break;
            case ch_element::UNLOCKTYPE::VIDEOS:
                show(e->video_btn, true);
                // With 3 videos required and 1 watched the label starts with 2.
                setText(e->lbl_require_video,
                        std::to_string(e->REQUIRED_VIDEO_AMOUNT - e->watchedVideoAmount) + " " +
                            LocalizeString::phrase("LEFT"));
                break;
            case ch_element::UNLOCKTYPE::DISTANCE:
                show(e->distance_btn, true);
                setText(e->lbl_require_distance, ch_element::shortestDecimal(e->REQUIRED_DISTANCE_AMOUNT) +
                                                     LocalizeString::phrase("m"));
                break;
            case ch_element::UNLOCKTYPE::RETENTION:
                show(e->gift_tag, true);
                break;
            default:
                break;
        }
    }
}

// ApplyCharacter saves the choice and passes it on; the colours follow at DayNight_Manager's next
// Update.
void Theme_cls_new::Select_Click(int index) {
    ScurrentThemeSelected = index;
    ApplyCharacter();
    if (Velo_Events* w = new_character_Velo.get()) w->CustomDisable();
}

void Theme_cls_new::ApplyCharacter() {
    // Saved first, so the choice is kept even when no DayNight_Manager exists.
    Write_Achievement_Data();
    // Every theme shows: the later ones by a look of their own, leaving the day/night flag alone.
    if (DayNight_Manager* dn = DayNight_Manager::instance) dn->themeInUse = ScurrentThemeSelected;
    // Choosing theme 4 after night leaves isDay false; theme 0 sets it to true and theme 1 to
    // false.
    if (ScurrentThemeSelected != 0 && ScurrentThemeSelected != 1) return;
    if (DayNight_Manager* dn = DayNight_Manager::instance) {
        dn->isDay = ScurrentThemeSelected != 1;
        dn->UpdateMode();
    }
}

// Shows the video at once if one is available; otherwise starts a wait that calls this method
// again with the same index.
void Theme_cls_new::Video_Click(int index) {
    Custom_Advertisment* ads = Custom_Advertisment::instance;
    if (!ads) return;
    if (ads->isRewardVideoAvailable(true)) {
        // Stored before the video starts, since the completion event carries no index and
        // Sucessfull_video reads it from here.
        earnCharIndex = index;
        ads->Show_Reward_Video(Custom_Advertisment::REWARD_TYPE::THEME_EARN);
        return;
    }
    // One wait at a time: a click on another tile meanwhile is dropped, and the first tile's index
    // stays in the waiting call.
    if (m_videoWait && isRoutineRunning(m_videoWait)) return;
    m_videoWait =
        startRoutine(Custom_Advertisment::WaitForRewardVideo([this, index] { Video_Click(index); }));
}

void Theme_cls_new::Sucessfull_video() {
    Custom_Advertisment* ads = Custom_Advertisment::instance;
    // Videos watched for other rewards raise the same event and must not count for a theme.
    if (!ads || ads->rewardType != Custom_Advertisment::REWARD_TYPE::THEME_EARN) return;
    te::Log::debug("sucessful vido {}", earnCharIndex);
    ch_element* e = entry(earnCharIndex);
    if (!e) return;
    e->watchedVideoAmount += 1;
    // With 3 required, the third video brings the rest to 0 and unlocks. The flag test keeps a
    // further video from repeating the sound and the haptic.
    if (e->REQUIRED_VIDEO_AMOUNT - e->watchedVideoAmount <= 0 && StS[static_cast<size_t>(earnCharIndex)] != 1)
        UnlockCharacter(earnCharIndex);
    // Saved after every video, so a partly paid theme keeps its count.
    e->Write_Data();
    RefreshCharacters_UI();
}

// Sets and saves the flag but leaves the tiles as they are; the caller refreshes them with
// RefreshCharacters_UI.
void Theme_cls_new::UnlockCharacter(int ch_Index) {
    if (ch_Index < 0 || ch_Index >= character_Count) return;
    StS[static_cast<size_t>(ch_Index)] = 1;
    Write_Achievement_Data();
    if (CustomHaptic::instance) CustomHaptic::instance->Trigger_Medium();
    if (AudioManager::instance)
        AudioManager::instance->PlayOneShot(AudioManager::instance->clip_New_Character);
}

// Only signals that the theme is still locked; the unlock itself comes from CheckForUnlock.
void Theme_cls_new::Distance_Click(int /*index*/) {
    if (AudioManager::instance) AudioManager::instance->PlayOneShot(AudioManager::instance->clip_Error);
    if (CustomHaptic::instance) CustomHaptic::instance->Trigger_Error();
}

void Theme_cls_new::Coin_Click(int /*index*/) {}

void Theme_cls_new::Write_Achievement_Data() {
    for (int i = 0; i < character_Count; ++i)
        te::CheckedPrefs::setInt(flagKey(i), StS[static_cast<size_t>(i)]);
    te::CheckedPrefs::setInt("ScurrentThemeSelected", ScurrentThemeSelected);
    te::CheckedPrefs::setInt("t_notificationStatus", t_notificationStatus);
}

}  // namespace tessera
