/*
 * Plays the part of an online games service on top of a local SQLite database. signIn() and
 * reportScore() settle their result and touch the database during the call, then post the answer
 * through the Dispatcher. The signed-in flag changes only when the sign-in answer runs, so a score
 * reported before that is refused. topScores() reads the table directly, signed in or not.
 */
#include "engine/platform/local/GamesService.h"

#include <filesystem>

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/platform/WallClock.h"

namespace te {

GamesService& GamesService::shared() {
    static GamesService service;
    return service;
}

GamesService::GamesService() {
    close();
}

bool GamesService::open(const std::string& dataDir, std::string* error, std::string* notice) {
    const std::string file = (std::filesystem::path(dataDir) / "games.db").string();
    std::string why;
    if (!m_db.openStore(file, schemaSql(), &why, notice)) {
        if (error) *error = file + ": " + (why.empty() ? "cannot create tables" : why);
        Log::warning("games service: {} ({}); scores are kept in memory for this run", file, why);
        // Goes to memory without close(), which would also reset the offline and failure switches,
        // the counters and the shown leaderboard.
        m_db.open(":memory:");
        createSchema();
        return false;
    }
    // A stored profile replaces the current name; a database with no player row leaves it as it
    // was.
    auto st = m_db.prepare("SELECT name FROM player LIMIT 1");
    if (st.step()) m_player = st.text(0);
    return true;
}

void GamesService::close() {
    m_db.open(":memory:");
    createSchema();
    m_player = "Player";
    m_shown.clear();
    m_signedIn = m_signInFails = m_offline = false;
    m_signInAttempts = m_scoresReported = 0;
}

const char* GamesService::schemaSql() {
    return
        "CREATE TABLE IF NOT EXISTS player (name TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS scores (leaderboard TEXT NOT NULL, player TEXT NOT NULL,"
        " score INTEGER NOT NULL, time_ms INTEGER NOT NULL);"
        "CREATE INDEX IF NOT EXISTS scores_board ON scores(leaderboard, score DESC);";
}

bool GamesService::createSchema() {
    return m_db.exec(schemaSql());
}

void GamesService::signIn(std::function<void(bool)> done) {
    ++m_signInAttempts;
    const bool ok = !m_signInFails && !m_offline;
    if (ok) {
        // The profile row is written only while the table is empty, so repeated sign-ins add no
        // second player.
        auto count = m_db.prepare("SELECT count(*) FROM player");
        if (count.step() && count.int64(0) == 0)
            m_db.prepare("INSERT INTO player(name) VALUES(?)").bind(1, m_player).run();
    }
    // The result was fixed at the call; going offline before this runs does not change it. The
    // shared flag is tested before any member is touched, and if the service is gone, done is not
    // called.
    Dispatcher::post([this, alive = m_alive, ok, done = std::move(done)] {
        if (!*alive) return;
        m_signedIn = ok;
        if (done) done(ok);
    });
}

void GamesService::reportScore(const std::string& leaderboard, int64_t score,
                               std::function<void(bool)> done) {
    const bool ok = m_signedIn && !m_offline && !leaderboard.empty();
    if (ok) {
        auto st = m_db.prepare("INSERT INTO scores(leaderboard, player, score, time_ms) VALUES(?,?,?,?)");
        st.bind(1, leaderboard).bind(2, m_player).bind(3, score).bind(4, WallClock::nowMs());
        st.run();
        ++m_scoresReported;
    }
    // This answer captures nothing of the service, so it needs no alive check and still runs after
    // the service is destroyed.
    if (done) Dispatcher::post([ok, done = std::move(done)] { done(ok); });
}

// Each report adds a row, so grouping cuts a player to one entry: posts of 50, 80 and 65 list as
// 80.
std::vector<GamesService::Score> GamesService::topScores(const std::string& leaderboard, int count) {
    std::vector<Score> out;
    auto st = m_db.prepare(
        "SELECT player, max(score), min(time_ms) FROM scores WHERE leaderboard = ?"
        " GROUP BY player ORDER BY max(score) DESC LIMIT ?");
    st.bind(1, leaderboard).bind(2, int64_t{count});
    while (st.step()) out.push_back({st.text(0), st.int64(1), st.int64(2)});
    return out;
}

void GamesService::showLeaderboard(const std::string& leaderboard) {
    m_shown = leaderboard;
}

}  // namespace te
