/*
 * Drives the simulated ad network through a scripted scene and compares the exact sequence of
 * events it raises. The recorder turns event callbacks into short strings, so one vector
 * comparison checks which events came, how often and in what order. A test fills in a config,
 * builds the fixture, initialises and clears the log, then loads, shows and closes ads while the
 * scene runner moves time on. With autoFill off, a test answers a load itself through fill() or
 * fail(); otherwise the configured delay and fill rate decide. The last test records those fill
 * decisions and replays them under a different seed.
 */
#include "engine/platform/local/AdNetwork.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneRunner.h"
#include "engine/platform/OutsideRecorder.h"

namespace {

using te::AdFormat;
using te::AdNetwork;

// The callbacks capture this, so a recorder has to stay at its address and alive for as long as
// the network may raise events.
struct Recorder {
    std::vector<std::string> events;
    void attach(AdNetwork& ads) {
        ads.onInitialized += [this](te::ConsentDialogState s) {
            events.push_back("init:" + std::to_string(static_cast<int>(s)));
        };
        ads.onBannerLoaded += [this] { events.push_back("banner loaded"); };
        ads.onBannerLoadFailed += [this] { events.push_back("banner failed"); };
        ads.onBannerClicked += [this] { events.push_back("banner clicked"); };
        ads.onInterstitialLoaded += [this] { events.push_back("inter loaded"); };
        ads.onInterstitialLoadFailed += [this] { events.push_back("inter failed"); };
        ads.onInterstitialDisplayed += [this] { events.push_back("inter displayed"); };
        ads.onInterstitialHidden += [this] { events.push_back("inter hidden"); };
        ads.onInterstitialClicked += [this] { events.push_back("inter clicked"); };
        ads.onRewardedLoaded += [this] { events.push_back("rv loaded"); };
        ads.onRewardedLoadFailed += [this] { events.push_back("rv failed"); };
        ads.onRewardedDisplayed += [this] { events.push_back("rv displayed"); };
        ads.onRewardedHidden += [this] { events.push_back("rv hidden"); };
        ads.onRewardedClicked += [this] { events.push_back("rv clicked"); };
        // The name and amount of the reward are dropped; the tests check just that it was paid and
        // where it falls in the order.
        ads.onRewardReceived += [this](const std::string&, int) { events.push_back("reward"); };
    }
};

struct Fixture {
    te::SceneRunner run{0.1f};
    AdNetwork& ads = run.scene().system<AdNetwork>();
    Recorder rec;
    // Configures and attaches before anything is initialised, so the initialisation event itself
    // is recorded too.
    explicit Fixture(te::AdNetworkConfig cfg) {
        ads.configure(std::move(cfg));
        rec.attach(ads);
    }
    // Runs 0.2 s past the configured delay, two steps of the 0.1 s runner, so initialisation is
    // over on return even with a delay of 0. The "init:" entry is then in the log, which is why
    // tests clear the events after this call.
    void init() {
        ads.initialize("key");
        run.runFor(ads.config().initDelaySeconds + 0.2f);
    }
};

TEST(AdNetwork, InitialisesAfterTheDelayWithTheConfiguredConsentStateAndIgnoresEarlierLoads) {
    te::AdNetworkConfig cfg;
    cfg.initDelaySeconds = 1.0f;
    cfg.consentState = te::ConsentDialogState::Applies;
    cfg.variables = {{"ScaleValue", "1.5"}};
    Fixture f(cfg);
    f.ads.initialize("key");
    // Asked for before initialisation: the load must be dropped, not queued. Both the event list
    // and the request count of 0 below would show it otherwise.
    f.ads.loadRewarded("rv");
    f.run.runFor(0.5f);
    EXPECT_FALSE(f.ads.isInitialized());
    // 0.5 s and 0.6 s make 1.1 s, just past the 1 s delay.
    f.run.runFor(0.6f);
    ASSERT_TRUE(f.ads.isInitialized());
    // The 1 is the integer value of Applies, as the recorder writes the consent state.
    EXPECT_EQ(f.rec.events, std::vector<std::string>{"init:1"});
    EXPECT_EQ(f.ads.loadRequests(AdFormat::Rewarded), 0);
    EXPECT_EQ(f.ads.variable("ScaleValue").value_or(""), "1.5");
    EXPECT_FALSE(f.ads.variable("Missing").has_value());
    // A second initialisation must leave the first key in place.
    f.ads.initialize("again");
    EXPECT_EQ(f.ads.sdkKey(), "key");
}

TEST(AdNetwork, LoadsFillAfterTheDelayOrFailByFillRate) {
    struct Case {
        const char* name;
        float rate;
        const char* expected;
        bool ready;
    };
    for (const Case& c :
         {Case{"always fills", 1.0f, "rv loaded", true}, Case{"never fills", 0.0f, "rv failed", false}}) {
        SCOPED_TRACE(c.name);
        te::AdNetworkConfig cfg;
        cfg.initDelaySeconds = 0;
        // The pair is the load delay in seconds and the fill rate: 1 fills and 0 fails, so neither
        // case depends on a draw.
        cfg.rewarded = {2.0f, c.rate};
        Fixture f(cfg);
        f.init();
        f.rec.events.clear();
        f.ads.loadRewarded("rv");
        f.ads.loadRewarded("rv");  // a second request while loading is not a second load
        // 1.5 s is short of the 2 s delay, so there is no answer yet; the 0.7 s below brings it to
        // 2.2 s. The single expected event also proves that the doubled request gave one answer.
        f.run.runFor(1.5f);
        EXPECT_TRUE(f.rec.events.empty());
        f.run.runFor(0.7f);
        EXPECT_EQ(f.rec.events, std::vector<std::string>{c.expected});
        EXPECT_EQ(f.ads.isRewardedReady("rv"), c.ready);
        // Readiness belongs to the unit id that was loaded, not to the rewarded format as a whole.
        EXPECT_FALSE(f.ads.isRewardedReady("other"));
    }
}

TEST(AdNetwork, RewardedPaysOutWhenTheCountdownEndsAndClosingEarlyPaysNothing) {
    te::AdNetworkConfig cfg;
    cfg.initDelaySeconds = 0;
    // The load stays open until the test calls fill(), so no load delay enters the timings below.
    cfg.autoFill = false;
    cfg.rewardedSeconds = 3.0f;
    Fixture f(cfg);
    f.init();
    f.rec.events.clear();

    f.ads.loadRewarded("rv");
    f.ads.fill(AdFormat::Rewarded);
    f.ads.showRewarded("rv");
    ASSERT_TRUE(f.ads.showing().has_value());
    EXPECT_FALSE(f.ads.isRewardedReady("rv"));  // shown ads are used up
    // Half a second before the 3 s countdown ends. The click therefore has to come ahead of the
    // reward in the expected order.
    f.run.runFor(2.5f);
    f.ads.click();
    f.ads.click();  // more taps on the same ad are not more clicks
    // Now 3.2 s have passed and the reward is due. The click after it is still on the same ad and
    // adds no event.
    f.run.runFor(0.7f);
    f.ads.click();
    f.ads.close();
    EXPECT_FALSE(f.ads.showing().has_value());
    EXPECT_EQ(f.rec.events,
              (std::vector<std::string>{"rv loaded", "rv displayed", "rv clicked", "reward", "rv hidden"}));

    f.rec.events.clear();
    f.ads.loadRewarded("rv");
    f.ads.fill(AdFormat::Rewarded);
    f.ads.showRewarded("rv");
    // Second round: closed after 1 of 3 seconds, the ad is hidden without a reward.
    f.run.runFor(1.0f);
    f.ads.close();
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"rv loaded", "rv displayed", "rv hidden"}));
}

TEST(AdNetwork, ShowingWithoutAReadyAdDoesNothing) {
    te::AdNetworkConfig cfg;
    cfg.initDelaySeconds = 0;
    cfg.autoFill = false;
    Fixture f(cfg);
    f.init();
    f.rec.events.clear();
    // Tried once with nothing loaded and again after a failed load. Neither may display anything,
    // so the failure is the sole event.
    f.ads.showInterstitial("in");
    f.ads.loadInterstitial("in");
    f.ads.fail(AdFormat::Interstitial);
    f.ads.showInterstitial("in");
    EXPECT_FALSE(f.ads.showing().has_value());
    EXPECT_EQ(f.rec.events, std::vector<std::string>{"inter failed"});
}

TEST(AdNetwork, AutoCloseEndsTheInterstitialWithItsCountdown) {
    te::AdNetworkConfig cfg;
    cfg.initDelaySeconds = 0;
    cfg.interstitial = {0.1f, 1.0f};
    cfg.interstitialSeconds = 2.0f;
    cfg.autoClose = true;
    Fixture f(cfg);
    f.init();
    f.rec.events.clear();
    f.ads.loadInterstitial("in");
    f.run.runFor(0.3f);
    f.ads.showInterstitial("in");
    // Outlasts the 2 s countdown. The test never calls close(), so the hidden event can come from
    // autoClose alone.
    f.run.runFor(2.2f);
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"inter loaded", "inter displayed", "inter hidden"}));
}

TEST(AdNetwork, BannerIsCreatedOnceAndAFailedOneCanBeCreatedAgain) {
    te::AdNetworkConfig cfg;
    cfg.initDelaySeconds = 0;
    cfg.autoFill = false;
    Fixture f(cfg);
    f.ads.createBanner("b", te::AdBannerPosition::Bottom, te::Color::gray());
    EXPECT_FALSE(f.ads.banner().has_value());  // not before initialisation
    f.init();
    f.rec.events.clear();

    f.ads.createBanner("b", te::AdBannerPosition::Bottom, te::Color::gray());
    f.ads.fail(AdFormat::Banner);
    EXPECT_FALSE(f.ads.banner().has_value());
    // The failure removed the banner, so this creates a new one. The next call, made while it is
    // still loading, must be ignored, which the unchanged Bottom position shows.
    f.ads.createBanner("b", te::AdBannerPosition::Bottom, te::Color::gray());
    f.ads.createBanner("b", te::AdBannerPosition::Top, te::Color::gray());
    f.ads.fill(AdFormat::Banner);
    ASSERT_TRUE(f.ads.banner().has_value());
    EXPECT_EQ(f.ads.banner()->position, te::AdBannerPosition::Bottom);
    // A filled banner stays hidden until showBanner() is called.
    EXPECT_FALSE(f.ads.banner()->visible);
    f.ads.showBanner("b");
    f.ads.click();
    // Four calls to createBanner() give two requests: the one before initialisation and the one
    // during loading do not count.
    EXPECT_EQ(f.ads.loadRequests(AdFormat::Banner), 2);
    EXPECT_EQ(f.rec.events, (std::vector<std::string>{"banner failed", "banner loaded", "banner clicked"}));
}

// Eight loads at a fill rate of one half; returns which filled.
std::vector<bool> eightLoads(uint32_t seed) {
    te::AdNetworkConfig cfg;
    cfg.initDelaySeconds = 0;
    cfg.rewarded = {0.1f, 0.5f};
    cfg.seed = seed;
    Fixture f(cfg);
    f.init();
    std::vector<bool> filled;
    f.ads.onRewardedLoaded += [&] { filled.push_back(true); };
    f.ads.onRewardedLoadFailed += [&] { filled.push_back(false); };
    for (int i = 0; i < 8; ++i) {
        f.ads.loadRewarded("rv");
        f.run.runFor(0.25f);
        // Showing and closing uses up a filled ad, so the next pass starts with nothing ready,
        // just as after a failure.
        if (f.ads.isRewardedReady("rv")) {
            f.ads.showRewarded("rv");
            f.ads.close();
        }
    }
    return filled;
}

TEST(AdNetwork, FillAnswersAreRecordedAndAReplayGivesThemBackWhateverItsOwnDraws) {
    std::vector<nlohmann::json> recorded;
    // Other channels may be recorded as well, so the filter keeps the fill answers alone.
    // Recording stops before the second run, which leaves exactly one answer per load.
    te::OutsideRecorder::startRecording([&](std::string_view channel, const nlohmann::json& v) {
        if (channel == "ads.fill") recorded.push_back(v);
    });
    const auto original = eightLoads(1);
    te::OutsideRecorder::stop();
    ASSERT_EQ(recorded.size(), 8u);
    // This run is neither recorded nor replayed, so it shows what seed 2 draws by itself.
    ASSERT_NE(eightLoads(2), original) << "another seed must draw differently for this test to mean anything";

    te::OutsideRecorder::startReplay();
    // Fed in recorded order, one answer for each of the eight loads, so seed 2 must now reproduce
    // the results of seed 1.
    for (auto& v : recorded) te::OutsideRecorder::feed("ads.fill", v);
    const auto replayed = eightLoads(2);
    te::OutsideRecorder::stop();
    EXPECT_EQ(replayed, original);
}

}  // namespace
