#include "engine/platform/PlayerGames.h"

#include "engine/core/Dispatcher.h"

namespace te {

namespace {

// Answers on a later frame, as a real service would, so callers see the same order of events.
class NoGames final : public PlayerGames {
public:
    void signIn(std::function<void(bool)> done) override { refuse(std::move(done)); }
    void showLeaderboard(const std::string&) override {}
    void reportScore(const std::string&, int64_t, std::function<void(bool)> done) override {
        refuse(std::move(done));
    }

private:
    static void refuse(std::function<void(bool)> done) {
        if (done) Dispatcher::post([done = std::move(done)] { done(false); });
    }
};

PlayerGames& (*s_find)() = nullptr;

}  // namespace

PlayerGames& PlayerGames::current() {
    static NoGames none;
    return s_find ? s_find() : none;
}

void PlayerGames::install(PlayerGames& (*find)()) {
    s_find = find;
}

}  // namespace te
