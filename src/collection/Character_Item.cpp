/*
 * Scales a carousel model by its distance from world x = 0 and announces it when it enters the
 * middle. Its video counters are copies of those in VehicleRecord, looked up by Index, which must
 * therefore be set before they are read or written. The static lastselectedIndex is shared by the
 * items, so the garage window is refreshed when the centred model changes and not on every frame.
 */
#include "collection/Character_Item.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "collection/Character_Item_Locked.h"
#include "collection/Characters_cls.h"
#include "collection/PreviewRotator.h"
#include "collection/VehicleRecord.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "ui/AudioManager.h"

namespace tessera {

// Starts at −1 so that model 0, too, counts as a change when it is first centred.
int Character_Item::lastselectedIndex = -1;

namespace {
te::StaticReset s_reset([] { Character_Item::lastselectedIndex = -1; });
}

void Character_Item::Awake() {
    LEVEL_LOAD_TIME = te::Time::time();
    Read_Data();
    if (auto* r = gameObject().getComponentInChildren<PreviewRotator>(true)) {
        preRotObj = r;
        r->setEnabled(false);
    }
}

void Character_Item::GetIndex() {
    const std::string& n = gameObject().name();
    int value = 0;
    const auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), value);
    // The whole name must be a number: "12" gives 12, while "12a" is logged and leaves Index as it
    // was.
    if (n.empty() || ec != std::errc{} || end != n.data() + n.size())
        te::Log::error("Error at {}", n);
    else
        Index = value;
    if (auto* lock = gameObject().getComponentInChildren<Character_Item_Locked>(true)) {
        itemLck = lock;
        // Emptied first so that a second call does not list the renderers twice.
        lock->msh.clear();
        std::vector<te::MeshRenderer*> renderers;
        gameObject().getComponentsInChildren(renderers, true);
        for (auto* r : renderers) lock->msh.emplace_back(r);
    }
}

void Character_Item::Read_Data() {
    const VehicleRecord::Counters& c = VehicleRecord::shared().ReadCounters(Index, REQUIRED_VIDEO_AMOUNT);
    currentVideoAmount = c.currentVideoAmount;
    watchedVideoAmount = c.watchedVideoAmount;
}

void Character_Item::Write_Data() {
    VehicleRecord& r = VehicleRecord::shared();
    VehicleRecord::Counters& c = r.ReadCounters(Index, REQUIRED_VIDEO_AMOUNT);
    c.currentVideoAmount = currentVideoAmount;
    // The record may have counted further since this copy was read, so the larger value wins: 3 in
    // the record and 2 here stays 3.
    c.watchedVideoAmount = std::max(c.watchedVideoAmount, watchedVideoAmount);
    watchedVideoAmount = c.watchedVideoAmount;
    r.WriteCounters(Index);
}

void Character_Item::SetLockLook(bool locked) {
    if (Character_Item_Locked* l = itemLck.get()) l->SetLocked(locked);
}

void Character_Item::Update() {
    te::GameObject* zoom = zoomTransform.get();
    if (!zoom) return;
    const float x = zoom->transform().position().x;
    // Full size at the centre, 0.7 at 0.2 units to either side, and the floor of 0.4 from 0.4
    // units on.
    const float s = std::max(0.4f, 1.0f - 1.5f * std::fabs(x));
    vec_TargetScale = te::Vector3(s);
    zoom->transform().setLocalScale(vec_TargetScale);
    m_targetScale = s;
    if (s > 0.8f) {
        // Everything below happens once on entering the middle, roughly within 0.13 units of the
        // centre.
        if (m_isMiddle) return;
        // The first second after Awake is silent, so the model centred at the start makes no swipe
        // sound.
        if (te::Time::time() - LEVEL_LOAD_TIME > 1.0f && AudioManager::instance)
            AudioManager::instance->PlayOneShot(AudioManager::instance->clip_Shop_Swipe);
        if (PreviewRotator* r = preRotObj.get()) r->setEnabled(true);
        m_isMiddle = true;
        Characters_cls::currentSelected = Index;
        if (Index != lastselectedIndex) {
            lastselectedIndex = Index;
            if (Characters_cls::instance) Characters_cls::instance->Update_GUI();
        }
    } else {
        if (PreviewRotator* r = preRotObj.get()) r->setEnabled(false);
        m_isMiddle = false;
    }
}

}  // namespace tessera
