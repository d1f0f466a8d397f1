/*
 * Runs the vehicle carousel's rules: which vehicles are owned, which one is in use, and what the
 * centred one still asks for. Awake reads the shared flags, Start sorts the items and applies the
 * saved choice, and after that a click, a finished reward video or newly loaded settings changes a
 * flag or counter and refreshes the items and buttons. Flags and selection are references into
 * VehicleRecord, so a write here is at once visible to whatever else uses that record.
 * currentSelected is the vehicle being looked at, ScurrentSelected the one in use; Select_Click
 * copies the first into the second.
 */
#include "collection/Characters_cls.h"

#include <algorithm>
#include <string>

#include "collection/Character_Item.h"
#include "collection/VehicleRecord.h"
#include "collection/Vehicle_Manager.h"
#include "collection/iCloud_Manager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StaticRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "services/Custom_Advertisment.h"
#include "services/Custom_Analytics.h"
#include "services/Custom_Attribution.h"
#include "settings/XML_CONSTANTS.h"
#include "ui/AudioManager.h"
#include "ui/CustomHaptic.h"
#include "ui/LocalizeString.h"
#include "ui/UI_Links.h"
#include "ui/UI_Manager.h"
#include "ui/VeloGlobal.h"
#include "ui/Velo_Events.h"

namespace tessera {

Characters_cls* Characters_cls::instance = nullptr;
int& Characters_cls::ScurrentSelected = VehicleRecord::shared().ScurrentSelected;
int Characters_cls::currentSelected = 0;
int Characters_cls::character_Count = 0;
int Characters_cls::totalUnlockedCar = 0;

namespace {
// ScurrentSelected is left out on purpose: it is a reference into VehicleRecord, so assigning to
// it here would change the shared selection rather than a static of this class.
te::StaticReset s_reset([] {
    Characters_cls::instance = nullptr;
    Characters_cls::currentSelected = 0;
    Characters_cls::character_Count = 0;
    Characters_cls::totalUnlockedCar = 0;
});

void show(const te::Ref<te::GameObject>& go, bool on) {
    if (te::GameObject* g = go.get()) g->setActive(on);
}
}  // namespace

Characters_cls::Characters_cls() : ScS(VehicleRecord::shared().ScS) {}

// Gives null both for a position out of range and for an empty reference, so callers need one
// test. After Start the position is the sorted one, which is also the position used in ScS.
Character_Item* Characters_cls::item(int i) const {
    if (i < 0 || i >= static_cast<int>(ch_Items.size())) return nullptr;
    return ch_Items[static_cast<size_t>(i)].get();
}

void Characters_cls::Awake() {
    instance = this;
    // A disabled carousel still registers as instance but has no listeners, no count and no flags
    // read; with character_Count at 0 the loops over the items do nothing.
    if (!IS_FEATURE_ENABLED) return;
    listen(XML_CONSTANTS::on_XML_Loaded, [this] { on_XML_Update(); });
    listen(Custom_Advertisment::a_onRewardVideoComplete, [this] { Sucessfull_video(); });
    character_Count = static_cast<int>(ch_Items.size());
    for (size_t i = 0; i < ch_Items.size(); ++i) {
        if (!ch_Items[i]) continue;
        ch_Items[i]->GetIndex();
        ch_Items[i]->PlacedIndex = static_cast<int>(i);
    }
    // Needs character_Count, so it follows the count above. Start and the refresh loops index ScS
    // at positions below that count without a bounds check and rely on this call having come
    // first.
    VehicleRecord::shared().ReadFlags(character_Count, DEFAULT_CHAR_INDEX);
    currentSelected = ScurrentSelected;
}

// Must run after Awake, which reads the flags. Sorting comes before anything pairs an item with a
// flag, because ScS[i] belongs to the item at sorted position i.
void Characters_cls::Start() {
    if (!IS_FEATURE_ENABLED) return;
    // Saved positions follow Index, not the order of the scene's children.
    std::stable_sort(ch_Items.begin(), ch_Items.end(), [](const te::Ref<Character_Item>& a,
                                                          const te::Ref<Character_Item>& b) {
        return a && b && a->Index < b->Index;
    });
    // Free items are owned; retired and retention items stay hidden until owned.
    int owned = 0;
    for (int i = 0; i < character_Count; ++i) {
        Character_Item* it = item(i);
        if (!it) continue;
        int& flag = ScS[static_cast<size_t>(i)];
        if (it->unlock_Type == UNLOCKTYPE::FREE) flag = 1;
        if (flag != 1 && (it->unlock_Type == UNLOCKTYPE::DELETED || it->unlock_Type == UNLOCKTYPE::RETENTION))
            it->gameObject().setActive(false);
        it->Unlock_Status = flag == 1;
        owned += flag == 1 ? 1 : 0;
    }
    // Save the free items just granted, then show the selection.
    Write_Achievement_Data();
    current_Ch_Item = item(ScurrentSelected);
    if (Vehicle_Manager::instance) Vehicle_Manager::instance->Select_Click(ScurrentSelected);
    // Counts what is owned at the start; UnlockCharacter adds one for each later unlock it counts.
    totalUnlockedCar += owned;
    Refresh_Character_Stats();
}

// Clears the pointer only if it is still this object, so destroying an old carousel does not
// disconnect one that has since taken its place.
void Characters_cls::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// Rules are matched to items by position, up to the shorter of the two lists: with 48 items and 40
// rules, items 40 to 47 keep the rules they have. The refresh at the end runs even without a list,
// and it can unlock vehicles: if VIDEO_R drops from 5 to 3, an item with 3 videos watched becomes
// owned.
void Characters_cls::on_XML_Update() {
    if (!IS_FEATURE_ENABLED || !XML_CONSTANTS::instance) return;
    const auto& list = XML_CONSTANTS::instance->VARIABLE.characters;
    if (list) {
        for (int i = 0; i < character_Count && i < static_cast<int>(list->size()); ++i) {
            Character_Item* it = item(i);
            if (!it) continue;
            const auto& rule = (*list)[static_cast<size_t>(i)];
            it->unlock_Type = rule.TYPE;
            it->REQUIRED_VIDEO_AMOUNT = rule.VIDEO_R;
            it->REQUIRED_COIN_AMOUNT = rule.COIN_R;
        }
    }
    Refresh_Character_Stats();
}

// Brings flags, lock looks and buttons in line with the video counters. It only ever sets a flag,
// never clears one, and does so without the effects, analytics and count of UnlockCharacter.
void Characters_cls::Refresh_Character_Stats() {
    for (int i = 0; i < character_Count; ++i) {
        Character_Item* it = item(i);
        if (!it) continue;
        it->Read_Data();  // the tile window may have counted a video since
        int& flag = ScS[static_cast<size_t>(i)];
        if (it->unlock_Type == UNLOCKTYPE::VIDEOS && it->watchedVideoAmount >= it->REQUIRED_VIDEO_AMOUNT)
            flag = 1;
        it->SetLockLook(flag != 1);
    }
    Write_Achievement_Data();
    Update_GUI();
}

// Redraws the locks from the flags alone, without reading counters or saving; useful after flags
// were changed by UnlockDirect or the cloud.
void Characters_cls::RefreshLock() {
    for (int i = 0; i < character_Count; ++i)
        if (Character_Item* it = item(i)) it->SetLockLook(ScS[static_cast<size_t>(i)] != 1);
}

// Hides all three buttons first, then shows at most one. They stay hidden when there is no centred
// item, or when it is locked and its type is neither VIDEOS nor COINS.
void Characters_cls::Update_GUI() {
    show(select_Btn, false);
    show(req_Video_Btn, false);
    show(req_Coin_Btn, false);
    Character_Item* it = item(currentSelected);
    if (!it) return;
    it->Read_Data();
    if (ScS[static_cast<size_t>(currentSelected)] == 1) {
        show(select_Btn, true);
        if (te::Text* t = select_lbl.get())
            t->setText(LocalizeString::phrase(currentSelected == ScurrentSelected ? inUseText : selectText));
        return;
    }
    if (it->unlock_Type == UNLOCKTYPE::VIDEOS) {
        show(req_Video_Btn, true);
        // With 5 videos required and 2 watched the label starts with 3. Refresh_Character_Stats
        // flags a met requirement before calling this, so from there the number is at least 1.
        if (te::Text* t = req_Video_lbl.get())
            t->setText(std::to_string(it->REQUIRED_VIDEO_AMOUNT - it->watchedVideoAmount) + " " +
                       LocalizeString::phrase("LEFT"));
    } else if (it->unlock_Type == UNLOCKTYPE::COINS) {
        show(req_Coin_Btn, true);
        if (te::Text* t = req_Coin_lbl.get())
            t->setText("<sprite=0>" +
                       VeloGlobal::FormatNumber_Without_Decimal_Zero(it->REQUIRED_COIN_AMOUNT));
    }
}

void Characters_cls::Character_Window_Click(bool /*isGift*/) {
    openOn = ScurrentSelected;
    if (Velo_Events* w = character_Velo.get()) w->gameObject().setActive(true);
    Refresh_Character_Stats();
}

// Does not test ownership itself; it relies on Update_GUI offering the select button only for an
// owned vehicle.
void Characters_cls::Select_Click() {
    ScurrentSelected = currentSelected;
    Write_Achievement_Data();
    current_Ch_Item = item(ScurrentSelected);
    if (Vehicle_Manager::instance) Vehicle_Manager::instance->Select_Click(ScurrentSelected);
    if (Velo_Events* w = character_Velo.get()) w->CustomDisable();
}

void Characters_cls::Close_Click() {
    Write_Achievement_Data();
    if (Velo_Events* w = character_Velo.get()) w->CustomDisable();
}

void Characters_cls::VideoEarn_Click() {
    Custom_Advertisment* ads = Custom_Advertisment::instance;
    if (!ads) return;
    // When no video is ready, a routine waits for one and calls this method again, so the claim is
    // made only when a video is about to be shown.
    if (ads->isRewardVideoAvailable(false)) {
        earnCharIndex = currentSelected;
        // Records which vehicle the video is for before showing it, because the centred vehicle
        // may have changed by the time the reward arrives.
        VehicleRecord::shared().ClaimEarn(VehicleRecord::EARNER::CAROUSEL, earnCharIndex);
        ads->Show_Reward_Video(Custom_Advertisment::REWARD_TYPE::CHARACTER_EARN);
        Custom_Attribution::Log_Event("RV_Character");
        Custom_Analytics::Log_Event("RV_Character");
        return;
    }
    // Keeps a single wait running, so repeated clicks do not queue several videos.
    if (m_videoWait && isRoutineRunning(m_videoWait)) return;
    m_videoWait = startRoutine(Custom_Advertisment::WaitForRewardVideo([this] { VideoEarn_Click(); }));
}

// Called for every completed reward video, so it first drops those of another reward type, then
// those not claimed by the carousel.
void Characters_cls::Sucessfull_video() {
    Custom_Advertisment* ads = Custom_Advertisment::instance;
    if (!ads || ads->rewardType != Custom_Advertisment::REWARD_TYPE::CHARACTER_EARN) return;
    // Only the video this carousel asked for: the tile window counts its own.
    int index = -1;
    if (!VehicleRecord::shared().TakeEarn(VehicleRecord::EARNER::CAROUSEL, index)) return;
    earnCharIndex = index;
    Character_Item* it = item(earnCharIndex);
    if (!it) return;
    it->Read_Data();
    VehicleRecord::shared().AddWatched(it->Index);
    // Read again so that the test below includes the video just counted: with 5 required and 4
    // watched before, it sees 5. UnlockCharacter has to run before Refresh_Character_Stats, which
    // would otherwise set the flag first and skip the unlock effects.
    it->Read_Data();
    if (it->watchedVideoAmount >= it->REQUIRED_VIDEO_AMOUNT && ScS[static_cast<size_t>(earnCharIndex)] != 1)
        UnlockCharacter(earnCharIndex);
    it->Write_Data();
    Refresh_Character_Stats();
}

// The flag is set and saved before any effect plays. An index outside ScS is ignored, which
// includes the -1 of FindRandomCharacter.
void Characters_cls::UnlockCharacter(int ch_Index) {
    if (ch_Index < 0 || ch_Index >= static_cast<int>(ScS.size())) return;
    ScS[static_cast<size_t>(ch_Index)] = 1;
    Write_Achievement_Data();
    Character_Item* it = item(ch_Index);
    // Retention gifts get the haptic, sound and particles but are left out of the analytics event
    // and the unlock count.
    if (!it || it->unlock_Type != UNLOCKTYPE::RETENTION) {
        Custom_Analytics::LogVehicleUnlock(ch_Index);
        totalUnlockedCar += 1;
        // Equality makes the rating prompt appear once, on reaching three: a player who starts
        // with 2 sees it at the next counted unlock, one who starts with 3 or more does not.
        if (totalUnlockedCar == 3 && UI_Links::instance) UI_Links::instance->Show_Native_Rating();
    }
    if (CustomHaptic::instance) CustomHaptic::instance->Trigger_Medium();
    if (AudioManager::instance)
        AudioManager::instance->PlayOneShot(AudioManager::instance->clip_New_Character);
    if (UI_Manager::instance)
        if (te::GameObject* par = UI_Manager::instance->effects.gift_Par.get()) {
            par->setActive(true);
            if (auto* ps = par->getComponent<te::ParticleSystem>()) ps->play();
        }
}

// Grants a vehicle silently: flag and save only, with no count, analytics or effects. The item's
// lock look stays as it was until a refresh.
void Characters_cls::UnlockDirect(int ch_Index) {
    if (ch_Index < 0 || ch_Index >= static_cast<int>(ScS.size())) return;
    ScS[static_cast<size_t>(ch_Index)] = 1;
    Write_Achievement_Data();
}

bool Characters_cls::isUnlockAvailable() const {
    return std::find(ScS.begin(), ScS.end(), 0) != ScS.end();
}

// Collects the positions whose flag is 0 and draws one of them: flags 1, 0, 1, 0 leave 1 and 3 to
// choose from. Returns -1 when nothing is locked.
int Characters_cls::FindRandomCharacter() const {
    std::vector<int> locked;
    for (size_t i = 0; i < ScS.size(); ++i)
        if (ScS[i] == 0) locked.push_back(static_cast<int>(i));
    if (locked.empty()) return -1;
    return locked[static_cast<size_t>(te::Random::Range(0, static_cast<int>(locked.size())))];
}

// Saves locally every time. The cloud receives only owned flags, so a vehicle still locked on this
// device does not overwrite one unlocked elsewhere.
void Characters_cls::Write_Achievement_Data() {
    VehicleRecord::shared().WriteFlags();
    if (isCloudWrite)
        if (iCloud_Manager* cloud = iCloud_Manager::instance)
            for (size_t i = 0; i < ScS.size(); ++i)
                if (ScS[i] == 1)
                    cloud->Write_iCloud_Character_Key(VehicleRecord::flagKey(static_cast<int>(i)),
                                                      std::to_string(ScS[i]));
    // Switched back on after each call, so clearing isCloudWrite skips the cloud for one save
    // only.
    isCloudWrite = true;
}

// Merges the cloud's flags into the local ones and can only add ownership: a 0 is passed over, so
// a vehicle owned here stays owned.
void Characters_cls::Load_iCloud_Progress() {
    if (iCloud_Manager* cloud = iCloud_Manager::instance)
        for (size_t i = 0; i < ScS.size(); ++i)
            if (const int v = cloud->ReadCharacterKey(VehicleRecord::flagKey(static_cast<int>(i))); v != 0) {
                // A flag is 0 or 1; anything else in the cloud store is not ours to take.
                if (v == 1)
                    ScS[i] = 1;
                else
                    te::Log::warning("cloud store: ScS{} holds {}, not a flag; ignored", i, v);
            }
    // The save below is for the local record; sending the flags just read back to the cloud would
    // be pointless.
    isCloudWrite = false;
    Write_Achievement_Data();
}

}  // namespace tessera
