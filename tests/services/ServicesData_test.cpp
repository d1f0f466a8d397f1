/*
 * Checks how the services JSON becomes a ServicesData value and how that value reaches the running
 * components. Text goes through load or parse, which gives either a value or an error with a
 * message; applyTo then copies settings into an ad mediation component, while applyIds writes the
 * static links of Custom_ID. The last test follows the shipped file all the way to filled ads, so
 * it needs applyTo to run before its object is activated. Because the links are static, a test
 * that changes one has to put it back.
 */
#include "services/ServicesData.h"

#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "services/Custom_Advertisment.h"
#include "services/Custom_GDPR.h"
#include "services/Custom_ID.h"

using namespace tessera;

namespace {

// The shipped consent state checked here matters to the last test, which expects ads to fill
// without any answer being given in a dialog.
TEST(ServicesData, TheShippedFileLoads) {
    auto load = ServicesData::load(std::string(TESSERA_SOURCE_DIR) + "/assets/data/services.json");
    ASSERT_TRUE(load) << load.error.message();
    const ServicesData& d = *load.value;
    ASSERT_EQ(d._ID_CONTAINER_ANDROID.size(), 1u);
    EXPECT_FALSE(d._ID_CONTAINER_ANDROID[0].SDK_KEY.empty());
    EXPECT_EQ(d.adNetwork.consentState, te::ConsentDialogState::DoesNotApply);
    EXPECT_EQ(d.android_Level_LeaderboardID.size(), 18u);
}

TEST(ServicesData, ValuesReachTheComponentsAndIdentifiers) {
    // The first identifier set is left empty on purpose: index 1 is valid only because the list
    // has two entries, and reading "b 1" back from entry 1 shows that the order of the list is
    // kept.
    auto load = ServicesData::parse(R"({
        "Custom_AdMediation": {"activeContainerIndex": 1, "_ID_CONTAINER_ANDROID": [{}, {"_Banner_ID": "b 1"}],
                               "adNetwork": {"consentState": "Applies", "variables": {"ScaleValue": "1.2"},
                                             "rewarded": {"fillRate": 0.25}}},
        "Custom_Analytics": {"collectorAddress": "https://collector.example/events"},
        "Custom_ID": {"ios_StoreLink": "https://studio.example"}})",
                                    "test");
    ASSERT_TRUE(load) << load.error.message();
    Custom_AdMediation m;
    load.value->applyTo(m);
    EXPECT_EQ(m.activeContainerIndex, 1);
    EXPECT_EQ(m._ID_CONTAINER_ANDROID.at(1)._Banner_ID, "b 1");
    EXPECT_EQ(m.networkConfig.consentState, te::ConsentDialogState::Applies);
    EXPECT_EQ(m.networkConfig.variables.at("ScaleValue"), "1.2");
    EXPECT_FLOAT_EQ(m.networkConfig.rewarded.fillRate, 0.25f);
    // Only fillRate is given for the rewarded format, so its neighbour must equal the value of a
    // freshly built AdFormatConfig. A partly filled JSON object overrides key by key and doesn't
    // reset the rest.
    EXPECT_FLOAT_EQ(m.networkConfig.rewarded.fillDelaySeconds, te::AdFormatConfig{}.fillDelaySeconds);
    // Both links are static and outlive this test. The store link is saved so that the last line
    // can restore it; the rating link is saved to prove that applyIds leaves it alone.
    const std::string before = Custom_ID::android_RatingLink, store = Custom_ID::ios_StoreLink;
    load.value->applyIds();
    EXPECT_EQ(Custom_ID::ios_StoreLink, "https://studio.example");
    EXPECT_EQ(Custom_ID::android_RatingLink, before) << "a missing key keeps the built-in link";
    Custom_ID::ios_StoreLink = store;
}

TEST(ServicesData, BadValuesNameTheFileTheKeyTheValueAndWhatIsExpected) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Each entry pairs one faulty text with the start of its message. The path in the message
    // leads from the top-level key down to the bad value, with list positions in brackets. For the
    // container index, one identifier set allows just index 0, so 2 is refused with the range "0
    // to 0".
    const Case cases[] = {
        {"[]", "x.json: expected one JSON object of keys and values"},
        {"{", "x.json: is not valid JSON: parse error at line 1, column 2"},
        {R"({"Custom_Ads": {}})",
         "x.json: Custom_Ads: is not a known key; expected one of Custom_AdMediation, "
         "Custom_Attribution, Custom_Analytics, Custom_Vexo_CrossPromo, Custom_ID"},
        {R"({"Custom_AdMediation": {"adNetwork": {"rewarded": {"fillRate": 1.5}}}})",
         "x.json: Custom_AdMediation.adNetwork.rewarded.fillRate = 1.5: expected a number from 0 to 1"},
        {R"({"Custom_AdMediation": {"adNetwork": {"initDelaySeconds": "soon"}}})",
         "x.json: Custom_AdMediation.adNetwork.initDelaySeconds = \"soon\": expected a number from 0 to "
         "3600"},
        {R"({"Custom_AdMediation": {"adNetwork": {"consentState": "Maybe"}}})",
         "x.json: Custom_AdMediation.adNetwork.consentState = \"Maybe\": expected one of Unknown, Applies, "
         "DoesNotApply"},
        {R"({"Custom_AdMediation": {"_ID_CONTAINER_ANDROID": [{"SDK_KEY": 5}]}})",
         "x.json: Custom_AdMediation._ID_CONTAINER_ANDROID[0].SDK_KEY = 5: expected a text"},
        {R"({"Custom_AdMediation": {"activeContainerIndex": 2, "_ID_CONTAINER_ANDROID": [{}]}})",
         "x.json: Custom_AdMediation.activeContainerIndex = 2: expected an index from 0 to 0 (there are 1 "
         "identifier sets)"},
        {R"({"Custom_Analytics": {"collectorAddress": "file:///etc/passwd"}})",
         "x.json: Custom_Analytics.collectorAddress = \"file:///etc/passwd\": expected an http:// or "
         "https:// "
         "address (or an empty text)"},
        {R"({"Custom_AdMediation": {"adNetwork": {"variables": {"A": 1}}}})",
         "x.json: Custom_AdMediation.adNetwork.variables.A = 1: expected a text"},
        {R"({"Custom_Vexo_CrossPromo": {"sizeLower": 1e308}})",
         "x.json: Custom_Vexo_CrossPromo.sizeLower = 1e+308: expected a number from -1000 to 1000"},
        {R"({"Custom_ID": {"ios_StoreLink": "https://a", "ios_Store_Link": "https://b"}})",
         "x.json: Custom_ID.ios_Store_Link: is not a known key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto load = ServicesData::parse(c.json, "x.json");
        EXPECT_FALSE(load);
        EXPECT_FALSE(load.value) << "no partly read data is handed out";
        // Just the beginning is compared, so a message may go on after the expected text, for
        // instance with the JSON parser's own details or a longer list of known keys.
        EXPECT_TRUE(load.error.message().starts_with(c.error)) << load.error.message();
    }
    // Every key is optional: a missing one keeps the built-in value.
    auto empty = ServicesData::parse(R"({"Custom_Vexo_CrossPromo": {}})", "x.json");
    ASSERT_TRUE(empty) << empty.error.message();
    EXPECT_FLOAT_EQ(empty.value->sizeLower, ServicesData{}.sizeLower);
}

TEST(ServicesData, WithTheShippedDataAdsFillOnceConsentIsGiven) {
    services_test::CleanState clean;
    auto load = ServicesData::load(std::string(TESSERA_SOURCE_DIR) + "/assets/data/services.json");
    ASSERT_TRUE(load) << load.error.message();
    te::SceneRunner run(0.1f);
    auto& go = run.scene().createObject("services");
    // The object stays inactive while its components are added and filled, so they first become
    // active with the shipped values already in place.
    go.setActive(false);
    go.addComponent<Custom_GDPR>();
    load.value->applyTo(go.addComponent<Custom_AdMediation>());
    auto& ads = go.addComponent<Custom_Advertisment>();
    go.setActive(true);
    // Waits in scene time, up to 30 s in steps of 0.1 s, and stops as soon as a rewarded video is
    // ready. No consent answer is given by the test, yet the flag must read 1 afterwards.
    EXPECT_TRUE(run.runUntil([&] { return ads.isRewardVideoAvailable(false); }, 30));
    EXPECT_EQ(Custom_GDPR::GDPR_FLAG, 1);
    EXPECT_TRUE(run.runUntil([&] { return ads.isInterstitialAvailable(); }, 60));
}

}  // namespace
