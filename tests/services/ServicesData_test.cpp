#include "services/ServicesData.h"

#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "services/Custom_Advertisment.h"
#include "services/Custom_GDPR.h"
#include "services/Custom_ID.h"

namespace {

TEST(ServicesData, TheShippedFileLoads) {
    auto load = ServicesData::load(std::string(TESSERA_SOURCE_DIR) + "/assets/data/services.json");
    ASSERT_TRUE(load) << load.error;
    const ServicesData& d = *load.value;
    ASSERT_EQ(d._ID_CONTAINER_ANDROID.size(), 1u);
    EXPECT_FALSE(d._ID_CONTAINER_ANDROID[0].SDK_KEY.empty());
    EXPECT_EQ(d.adNetwork.consentState, te::ConsentDialogState::DoesNotApply);
    EXPECT_EQ(d.android_Level_LeaderboardID.size(), 18u);
}

TEST(ServicesData, ValuesReachTheComponentsAndIdentifiers) {
    auto load = ServicesData::parse(R"({
        "Custom_AdMediation": {"activeContainerIndex": 1, "_ID_CONTAINER_ANDROID": [{}, {"_Banner_ID": "b 1"}],
                               "adNetwork": {"consentState": "Applies", "variables": {"ScaleValue": "1.2"},
                                             "rewarded": {"fillRate": 0.25}}},
        "Custom_Analytics": {"collectorAddress": "https://collector.example/events"},
        "Custom_ID": {"ios_StoreLink": "https://studio.example"}})",
                                    "test");
    ASSERT_TRUE(load) << load.error;
    Custom_AdMediation m;
    load.value->applyTo(m);
    EXPECT_EQ(m.activeContainerIndex, 1);
    EXPECT_EQ(m._ID_CONTAINER_ANDROID.at(1)._Banner_ID, "b 1");
    EXPECT_EQ(m.networkConfig.consentState, te::ConsentDialogState::Applies);
    EXPECT_EQ(m.networkConfig.variables.at("ScaleValue"), "1.2");
    EXPECT_FLOAT_EQ(m.networkConfig.rewarded.fillRate, 0.25f);
    EXPECT_FLOAT_EQ(m.networkConfig.rewarded.fillDelaySeconds, te::AdFormatConfig{}.fillDelaySeconds);
    const std::string before = Custom_ID::android_RatingLink, store = Custom_ID::ios_StoreLink;
    load.value->applyIds();
    EXPECT_EQ(Custom_ID::ios_StoreLink, "https://studio.example");
    EXPECT_EQ(Custom_ID::android_RatingLink, before) << "a missing key keeps the built-in link";
    Custom_ID::ios_StoreLink = store;
}

TEST(ServicesData, BadValuesNameTheFileTheKeyAndTheProblem) {
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {"[]", "x.json: the file must be an object"},
        {"{", "x.json: is not valid JSON"},
        {R"({"Custom_Ads": {}})", "x.json: Custom_Ads is not a known key"},
        {R"({"Custom_AdMediation": {"adNetwork": {"rewarded": {"fillRate": 1.5}}}})",
         "x.json: Custom_AdMediation.adNetwork.rewarded.fillRate must be between 0 and 1"},
        {R"({"Custom_AdMediation": {"adNetwork": {"consentState": "Maybe"}}})",
         "x.json: Custom_AdMediation.adNetwork.consentState must be one of Unknown, Applies, DoesNotApply"},
        {R"({"Custom_AdMediation": {"_ID_CONTAINER_ANDROID": [{"SDK_KEY": 5}]}})",
         "x.json: Custom_AdMediation._ID_CONTAINER_ANDROID[0].SDK_KEY must be a text"},
        {R"({"Custom_AdMediation": {"activeContainerIndex": 2, "_ID_CONTAINER_ANDROID": [{}]}})",
         "x.json: Custom_AdMediation.activeContainerIndex is 2 but there are 1 identifier sets"},
        {R"({"Custom_Analytics": {"collectorAddress": "file:///etc/passwd"}})",
         "x.json: Custom_Analytics.collectorAddress must start with http:// or https:// (or be empty)"},
        {R"({"Custom_AdMediation": {"adNetwork": {"variables": {"A": 1}}}})",
         "x.json: Custom_AdMediation.adNetwork.variables.A must be a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto load = ServicesData::parse(c.json, "x.json");
        EXPECT_FALSE(load);
        EXPECT_EQ(load.error, c.error);
    }
}

TEST(ServicesData, WithTheShippedDataAdsFillOnceConsentIsGiven) {
    services_test::CleanState clean;
    auto load = ServicesData::load(std::string(TESSERA_SOURCE_DIR) + "/assets/data/services.json");
    ASSERT_TRUE(load) << load.error;
    te::SceneRunner run(0.1f);
    auto& go = run.scene().createObject("services");
    go.setActive(false);
    go.addComponent<Custom_GDPR>();
    load.value->applyTo(go.addComponent<Custom_AdMediation>());
    auto& ads = go.addComponent<Custom_Advertisment>();
    go.setActive(true);
    EXPECT_TRUE(run.runUntil([&] { return ads.isRewardVideoAvailable(false); }, 30));
    EXPECT_EQ(Custom_GDPR::GDPR_FLAG, 1);
    EXPECT_TRUE(run.runUntil([&] { return ads.isInterstitialAvailable(); }, 60));
}

}  // namespace
