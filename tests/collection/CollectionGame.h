#pragma once
// The real game scene over a temporary data folder, for the collection tests: the shipped vehicle
// and theme tiles, the scripted local ad network, and helpers that press buttons as a finger does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scene/CollectionScene.h"
#include "collection/Character_cls_New.h"
#include "collection/Characters_cls.h"
#include "collection/Theme_cls_new.h"
#include "collection/Vehicle_Manager.h"
#include "collection/ch_element.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/local/AdNetwork.h"
#include "engine/platform/local/EventOutbox.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"
#include "support/game/RealGame.h"
#include "ui/AudioManager.h"

namespace collection_test {

using namespace tessera;

/// Stored settings and outbox are process-wide: each game starts from what the last one left
/// unless told to start clean.
struct Game : te::testing::RealGame {
    explicit Game(const std::string& dataDir, const std::string& cloudDir = {})
        : RealGame({.frameDt = 1.0f / 30.0f,
                    .dataDir = dataDir,
                    .cloudDir = cloudDir,
                    .keepStoredSettings = true}) {
        runner->runFor(0.3f);
    }
    const tessera::CollectionScene& c() const { return *refs.collection; }
    Character_cls_New& tiles() const { return *c().tiles; }
    Characters_cls& carousel() const { return *c().carousel; }
    ch_element& tile(int i) const { return *tiles().entry(i); }

    /// Presses and releases on a widget's centre.
    void tap(te::GameObject& go) {
        auto* rt = go.getComponent<te::RectTransform>();
        ASSERT_NE(rt, nullptr) << go.name();
        const te::Vector2 p = rt->frame().screenBounds().center();
        // As a player's finger would: a button that has just appeared takes no tap yet.
        runner->runFor(0.35f);
        runner->press(p);
        runner->step();
        runner->release(p);
        runner->step();
    }
    void tap(te::Button& b) { tap(b.gameObject()); }
    /// The button of a tile's button holder ("UIB - btn_ch_Video" …).
    te::Button& buttonOf(const te::Ref<te::GameObject>& holder) {
        return *holder->getComponentInChildren<te::Button>(true);
    }
    void openCollection() {
        tap(*c().collectionButton);
        runner->runFor(0.6f);
    }
    /// Waits for a rewarded video to be ready (the local network fills after its delay).
    bool rewardedReady() {
        auto& net = scene->system<te::AdNetwork>();
        return runner->runUntil([&] { return net.isRewardedReady("tessera-rewarded-01"); }, 30);
    }
    /// Watches the video on screen to its end and closes it.
    void watchVideo() {
        auto& net = scene->system<te::AdNetwork>();
        ASSERT_TRUE(net.showing()) << "no video is showing";
        net.payOut();
        runner->step();
        net.close();
        runner->runFor(0.2f);
    }
    std::string caption(const te::Ref<te::Text>& t) const { return t ? t->text() : "<none>"; }
    int played(const std::string& clipName) const {
        int n = 0;
        for (const auto& p : scene->system<te::AudioSystem>().played()) n += p.clip == clipName ? 1 : 0;
        return n;
    }
    static int haptics(te::HapticKind k) {
        int n = 0;
        for (te::HapticKind h : te::Haptics::requests()) n += h == k ? 1 : 0;
        return n;
    }
};

/// A fresh install: empty stored settings and outbox.
struct Fresh {
    te::testing::TempDir data;
    Fresh() {
        te::PlayerPrefs::deleteAll();
        te::EventOutbox::shared().close();
        te::Haptics::clear();
    }
    ~Fresh() { te::PlayerPrefs::deleteAll(); }
};

inline bool active(const te::Ref<te::GameObject>& go) {
    return go && go->activeSelf();
}

}  // namespace collection_test
