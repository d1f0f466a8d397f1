/*
 * Checks how values from outside change the tuning while the game runs. There are two sources: a
 * signed JSON answer read by Custom_RemoteConfig, and the ad network's variables read by
 * Custom_AB_Test, which also caches what it accepts. Launch stands for one start of the game: it
 * installs the shared services first, then builds the record, the scooper, the ad network and the
 * two tuning components, and runs briefly so that the first announcement is over. Tests then let
 * time pass and compare the record, the scooper and the cache. Preferences outlive a Launch, which
 * lets two of them play consecutive starts.
 */
#include <gtest/gtest.h>

#include "app/scene/TuningWiring.h"
#include "engine/core/SceneRunner.h"
#include "engine/platform/http/ScriptedHttpClient.h"
#include "engine/platform/local/AdNetwork.h"
#include "engine/platform/local/RemoteConfig.h"
#include "engine/storage/CheckedPrefs.h"
#include "engine/storage/PlayerPrefs.h"
#include "level/WiperController.h"
#include "services/Custom_AdMediation.h"
#include "settings/Custom_AB_Test.h"
#include "settings/Custom_RemoteConfig.h"
#include "settings/Stats.h"
#include "settings/XML_CONSTANTS.h"
#include "support/TestSigner.h"

using namespace tessera;

namespace {

constexpr const char* kUrl = "http://remote.test/rc.json";

// One launch: the tuning record, the scooper, the ad network with its A/B variables, and the two
// remote-tuning components, over a scripted HTTP answer and an in-memory remote service.
struct Launch {
    te::testing::TestSigner signer;
    te::SceneRunner run{0.05f};
    XML_CONSTANTS* x = nullptr;
    WiperController* scooper = nullptr;
    Custom_RemoteConfig* rc = nullptr;
    Custom_AB_Test* ab = nullptr;
    int notified = 0;

    Launch(const std::string& answer, std::map<std::string, std::string> variables,
           XML_CONSTANTS::DISABLE_MODE mode = XML_CONSTANTS::DISABLE_MODE::NONE) {
        auto http = std::make_shared<te::ScriptedHttpClient>();
        te::HttpResponse r;
        r.status = 200;
        r.body = answer;
        http->respond(kUrl, r);
        // Signed by a key of the test's own, as the team signs what it serves.
        signer.trustHere();
        te::HttpResponse sig;
        sig.status = 200;
        sig.body = signer.sign(answer);
        // The signature is served from an address derived from the file's own and covers exactly
        // the text in answer, so the two bodies must be made from the same string.
        http->respond(te::SignedFiles::signatureAddress(kUrl), sig);
        te::HttpClient::setShared(http);
        te::RemoteConfig::Settings s;
        // An empty answer leaves the address empty too, which is how the A/B tests run without a
        // remote file.
        s.address = answer.empty() ? "" : kUrl;
        te::RemoteConfig::setShared(std::make_shared<te::RemoteConfig>(s));
        // The check keys are installed before any component is activated, because cached values
        // are read and written through them.
        te::CheckedPrefs::installKeys(Stats::kDefaultCheckKeys);

        te::Scene& scene = run.scene();
        auto& settings = scene.createObject("settings");
        settings.setActive(false);
        x = &settings.addComponent<XML_CONSTANTS>();
        // Two entries give the valid positions 0 and 1. This lets one test send a key for an entry
        // that exists and another for one that doesn't.
        x->VARIABLE.upgrades = std::vector<CONSTATNS::UPGRADES>(2);
        settings.setActive(true);
        scooper = &scene.createObject("scooper").addComponent<WiperController>();
        // The same values go to the scooper here and to the A/B component below, so both begin in
        // agreement and a later difference must come from a variable.
        const ScooperTuning tuned;  // the record's own values; the A/B variables may replace them
        tessera::TuningWiring::apply(tuned, *scooper);
        auto& services = scene.createObject("services");
        services.setActive(false);
        auto& m = services.addComponent<Custom_AdMediation>();
        m._ID_CONTAINER_ANDROID = {{"test", "sdk-key", "b", "i", "r"}};
        // The delay of 0.5 s is longer than the 0.1 s run at the end of this constructor, so the
        // variables arrive only once a test lets time pass.
        m.networkConfig.initDelaySeconds = 0.5f;
        m.networkConfig.autoFill = false;
        m.networkConfig.variables = std::move(variables);
        services.setActive(true);
        auto& tuning = scene.createObject("tuning");
        tuning.setActive(false);
        rc = &tuning.addComponent<Custom_RemoteConfig>();
        ab = &tuning.addComponent<Custom_AB_Test>();
        tessera::TuningWiring::connect(*ab, tuned);
        rc->_DISABLE_MODE = ab->_DISABLE_MODE = mode;
        tuning.setActive(true);
        run.runFor(0.1f);  // the record's first announcement is behind us
        // Subscribed after the first announcement, so notified counts just the ones caused by
        // values from outside.
        XML_CONSTANTS::on_XML_Loaded += [this] { ++notified; };
    }
    ~Launch() {
        // The clients are shared by the whole process, so they are removed here to keep this
        // launch's scripted answer out of later tests.
        te::HttpClient::setShared(nullptr);
        te::RemoteConfig::setShared(nullptr);
    }
};

// Created before a Launch in each test, so it is destroyed after it and also wipes what the launch
// stored.
struct Clean {
    Clean() { te::PlayerPrefs::deleteAll(); }
    ~Clean() { te::PlayerPrefs::deleteAll(); }
};

TEST(Custom_RemoteConfig, AppliedKeysReachTheRecordAndTheOthersChangeNothing) {
    Clean clean;
    Launch l(R"({"MIN_CUBE_MAGNETISM": 8, "BONUS_SCALE": 9, "MIN_LEVEL_FOR_AD": 99, "FREQUENCY_DURATION": 1,
                "SPEED_BASE": "abc", "CONTINUE_FREQUENCY": 1e12, "SWIPE_SPEED": "45.5",
                "UPGRADE_COIN_STARTING_COST": 50, "UPGRADE_SPEED_STARTING_COST": 70})",
             {});
    // A copy taken before the remote values are applied. The reference v below is the live record,
    // so comparing the two shows which fields moved.
    const CONSTATNS before = l.x->VARIABLE;
    l.run.runFor(0.3f);
    const CONSTATNS& v = l.x->VARIABLE;
    EXPECT_EQ(v.MIN_CUBE_MAGNETISM, 8);
    EXPECT_EQ(l.notified, 1) << "one announcement for the remote values";
    // This field and the next two are present in the answer with other values, so being served
    // isn't enough to be applied.
    EXPECT_EQ(v.BONUS_SCALE, before.BONUS_SCALE);
    EXPECT_EQ(v.MIN_LEVEL_FOR_AD, before.MIN_LEVEL_FOR_AD);
    EXPECT_EQ(v.FREQUENCY_DURATION, before.FREQUENCY_DURATION);
    EXPECT_EQ(v.SPEED_BASE, 0) << "a text that does not read gives 0";
    EXPECT_EQ(v.SWIPE_SPEED, 45.5f);
    EXPECT_EQ(v.CONTINUE_FREQUENCY, before.CONTINUE_FREQUENCY) << "a value past int is refused";
    // The coin cost lands in entry 1. The speed key has no entry to go to, and the list must not
    // grow to make room for it.
    EXPECT_EQ((*v.upgrades)[1].STARTING_COST, 50);
    EXPECT_EQ(v.upgrades->size(), 2u) << "a key for a missing upgrades entry is skipped";
    EXPECT_EQ(v.FUEL_BASE, before.FUEL_BASE) << "a key the service lacks reads back its default";
}

TEST(Custom_RemoteConfig, GlobalModeFetchesButWritesNothing) {
    Clean clean;
    Launch l(R"({"MIN_CUBE_MAGNETISM": 8})", {}, XML_CONSTANTS::DISABLE_MODE::GLOBAL);
    const int before = l.x->VARIABLE.MIN_CUBE_MAGNETISM;
    l.run.runFor(1);
    // The request proves that the component ran, so the unchanged record comes from the mode and
    // not from a fetch that never happened.
    EXPECT_EQ(te::RemoteConfig::shared().requestsSent(), 1);
    EXPECT_EQ(l.x->VARIABLE.MIN_CUBE_MAGNETISM, before);
}

TEST(Custom_AB_Test, VariablesAreWrittenAndCachedAndTheCacheHoldsWhenNoneArrive) {
    Clean clean;
    // The keys must be in place before the next line stores a checked value. Launch installs the
    // same ones again, so the value can still be read there.
    te::CheckedPrefs::installKeys(Stats::kDefaultCheckKeys);
    te::CheckedPrefs::setFloat("force", 2.5f);  // an earlier launch's value
    {
        Launch l("", {{"friction", "abc"}, {"min_level_to_show_ad", "7"}, {"interstitial_delay", "30.5"},
                      {"minDragRequired", "5"}});
        l.run.runFor(1);
        // The text "abc" reads as 0, and that 0 is treated as a received value: it is applied and
        // cached like any other.
        EXPECT_EQ(l.scooper->friction, 0);
        EXPECT_EQ(l.ab->scooper->friction, 0) << "the record changed, and the scooper took it";
        EXPECT_EQ(te::CheckedPrefs::getFloat("friction", -1), 0) << "the 0 is cached";
        EXPECT_EQ(l.scooper->force, 2.5f) << "nothing received: the cached value";
        EXPECT_EQ(l.x->VARIABLE.MIN_LEVEL_FOR_AD, 7);
        EXPECT_EQ(l.x->VARIABLE.FREQUENCY_DURATION, 30.5f);
        // The value 5 reads as a number but lies outside the bounds, so it is dropped. The -1 in
        // the next check is the fallback, which shows that nothing was stored.
        EXPECT_EQ(l.scooper->minDragRequired, ScooperTuning{}.minDragRequired) << "out of bounds: kept";
        EXPECT_EQ(te::CheckedPrefs::getFloat("minDragRequired", -1), -1) << "and not cached";
        EXPECT_NE(l.ab->log.find("\nfromServer :  friction : 0"), std::string::npos) << l.ab->log;
        EXPECT_NE(l.ab->log.find("\nfromCache :  force : 2.5"), std::string::npos) << l.ab->log;
        EXPECT_EQ(l.notified, 1);
    }
    // The first launch has ended with its scope, but the preferences remain. With no variables
    // this time, friction 0 and level 7 can only come from the cache.
    Launch next("", {});
    next.run.runFor(1);
    EXPECT_EQ(next.scooper->friction, 0) << "the next launch keeps the cached value";
    EXPECT_EQ(next.x->VARIABLE.MIN_LEVEL_FOR_AD, 7);
}

TEST(Custom_AB_Test, GlobalModeWritesNothing) {
    Clean clean;
    Launch l("", {{"friction", "3"}}, XML_CONSTANTS::DISABLE_MODE::GLOBAL);
    l.run.runFor(1);
    EXPECT_EQ(l.scooper->friction, ScooperTuning{}.friction);
    // The fallback of -1 shows that this mode keeps the received 3 out of the cache as well as off
    // the scooper.
    EXPECT_EQ(te::CheckedPrefs::getFloat("friction", -1), -1);
}

}  // namespace
