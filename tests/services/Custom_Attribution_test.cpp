/*
 * Checks what the thin logging wrappers leave in the shared event outbox: the exact names,
 * parameters and order, and then what the attribution and analytics components do on their own
 * after creation.
 */
#include "services/Custom_Attribution.h"

#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "services/Custom_Analytics.h"
#include "services/Custom_SocialSDK.h"

using namespace tessera;

namespace {

using services_test::events;

TEST(EventWrappers, RecordTheirEventsWithExactlyTheGivenParameters) {
    services_test::CleanState clean;
    // The second argument does not reach the outbox; the recorded key is empty.
    Custom_Attribution::Log_Event("RV_Character", "ignored value");
    Custom_Attribution::AF_LevelComplete("af_level_achieved", 12);
    Custom_Analytics::Log_Event("RV_Character");
    Custom_Analytics::LogLevelFailed("levelComplete", 12);
    Custom_Analytics::LogVehicleUnlock(3);
    // Leaves no entry: six calls are made, but the list below holds five.
    Custom_SocialSDK::Log_Event("Offline_Reward_Video");
    EXPECT_EQ(events(), (std::vector<std::string>{
                            "attribution RV_Character key=",
                            "attribution af_level_achieved af_level=12",
                            "analytics RV_Character",
                            "analytics levelComplete levelID=12",
                            "analytics vehicleUnlock vehicleID=3",
                        }));
    // The printed form cannot tell a number from text, so the last entry, vehicleID, is checked
    // for its stored integer type.
    auto last = te::EventOutbox::shared().tail(1).at(0);
    EXPECT_TRUE(std::holds_alternative<int64_t>(last.params.at(0).value));
}

TEST(EventWrappers, AnalyticsSendsLaunchFiveSecondsAfterCreationAndAttributionStripsBlanks) {
    services_test::CleanState clean;
    te::SceneRunner run(0.1f);
    auto& go = run.scene().createObject("services");
    auto& attribution = go.addComponent<Custom_Attribution>();
    // Set before the first step, because start-up derives the active values from these fields.
    // Inner blanks go as well as outer ones.
    attribution.DEV_KEY = " dev key ";
    attribution.ANDROID_APP_ID = "com.example. game";
    go.addComponent<Custom_Analytics>();
    // The runs end at 4.8 s and 5.2 s, on either side of the five-second mark.
    run.runFor(4.8f);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(Custom_Attribution::activeDevKey, "devkey");
    EXPECT_EQ(Custom_Attribution::activeAppId, "com.example.game");
    run.runFor(0.4f);
    EXPECT_EQ(events(), std::vector<std::string>{"analytics Launch"});
}

}  // namespace
