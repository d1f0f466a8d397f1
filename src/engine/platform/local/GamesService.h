#pragma once
// The games service: a local player profile and leaderboards in SQLite ("games.db" in the data
// folder). Sign-in and score posts answer on a later frame (through the Dispatcher), as a real
// service would. Sign-in can be configured to fail and the device to be offline (tests).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/PlayerGames.h"
#include "engine/platform/sqlite/SqliteDb.h"

namespace te {

class GamesService : public PlayerGames {
public:
    struct Score {
        std::string player;
        int64_t score = 0;
        int64_t timeMs = 0;
    };

    /// The service the game uses; in memory until open().
    static GamesService& shared();

    GamesService();
    ~GamesService() override { *m_alive = false; }
    /// Opens (or creates) "games.db" in dataDir; on failure stays in memory, `error` says why.
    /// The SQL that makes the store's tables (a replay restores a recorded store into them).
    static const char* schemaSql();
    bool open(const std::string& dataDir, std::string* error = nullptr, std::string* notice = nullptr);
    /// Back to a fresh in-memory service, signed out, online, sign-in allowed.
    void close();

    /// Makes every sign-in fail (tests, or a build without the service).
    void setSignInFails(bool fails) { m_signInFails = fails; }
    /// Offline: sign-in fails and posts are refused.
    void setOffline(bool offline) { m_offline = offline; }
    bool offline() const { return m_offline; }

    /// Authenticates the local player; `done(success)` runs on the main thread in a later frame.
    void signIn(std::function<void(bool)> done) override;
    bool signedIn() const { return m_signedIn; }
    const std::string& playerName() const { return m_player; }
    /// Records a score for the signed-in player; `done(success)` runs later. Refused when signed out
    /// or offline.
    void reportScore(const std::string& leaderboard, int64_t score,
                     std::function<void(bool)> done = {}) override;
    /// Best score per player, highest first.
    std::vector<Score> topScores(const std::string& leaderboard, int count);
    /// Requests to show the leaderboard screen (drawn by the overlay); counts for tests.
    void showLeaderboard(const std::string& leaderboard) override;
    const std::string& shownLeaderboard() const { return m_shown; }
    void hideLeaderboard() { m_shown.clear(); }
    int signInAttempts() const { return m_signInAttempts; }
    int scoresReported() const { return m_scoresReported; }

private:
    bool createSchema();
    SqliteDb m_db;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);  // answers may outlive a test's service
    std::string m_player = "Player";
    std::string m_shown;
    bool m_signedIn = false;
    bool m_signInFails = false;
    bool m_offline = false;
    int m_signInAttempts = 0;
    int m_scoresReported = 0;
};

}  // namespace te
