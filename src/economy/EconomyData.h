#pragma once
// The scene values of the economy windows (assets/data/economy.json): the boosters, the offline
// earnings switch, the reward window's amount and pace, the coin flight, the retention gifts, the
// continue offer's switch and the windows' texts. Every key is optional; an unknown key or a bad
// value is an error naming the file, the key and the value.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataResult.h"

namespace tessera {

struct EconomyData {
    struct Booster {
        float DURATION = 300;
    };
    std::vector<Booster> boosters{Booster{}};
    bool offlineEnabled = true;

    struct Reward {
        float amount = 10;
        int everyLevels = 1;     ///< the reward window opens after every this many completed levels
        float openDelay = 0.6f;  ///< seconds after the next-level window opened
    } reward;

    struct Flight {
        int PoolCount = 50, particleAmount = 10;
        float minRadius = 70, maxRadius = 110;
        float minExpandDuration = 0.35f, maxExpandDuration = 0.5f;
        float minExpandDelay = 0, maxExpandDelay = 0.05f;
        float minDestDuration = 0.45f, maxDestDuration = 0.7f;
        float minDestDelay = 0.05f, maxDestDelay = 0.2f;
    } flight;

    struct Gift {
        float hours = 24;
        int giftItem = 0;
        std::string notificatonMessage;
    };
    std::vector<Gift> gifts;

    bool continueAvailable = false;

    struct Texts {
        std::string offlineTitle = "WELCOME BACK!", offlineCaption = "YOU EARNED WHILE AWAY",
                    collect = "COLLECT", boosterTitle = "BOOSTER", watch = "WATCH", boost = "BOOST",
                    active = "ACTIVE", levelSucessfull = "LEVEL COMPLETE!", levelFailed = "LEVEL FAILED",
                    levelGameover = "WELL DONE!", continueSucess = "YOU EARNED",
                    continueFailed = "OUT OF FUEL", continueNoThanks = "COINS EARNED", bonus = "BOOSTER BONUS x2",
                    noThanks = "NO THANKS", placement = "NEW BEST!", pivot = "", continueTitle = "CONTINUE?",
                    continueButton = "CONTINUE", gift = "GIFT";
    } texts;

    static te::DataResult<EconomyData> load(const std::filesystem::path& path);
    static te::DataResult<EconomyData> parse(std::string_view text, std::string file);
};

}  // namespace tessera
