#include "collector/Report.h"

#include <fmt/format.h>
#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "collector/EventSchema.h"
#include "collector/PgConnection.h"

namespace te::collector {

namespace {

// The (service, name) pairs counted as any of `categories`, each with one flag per category, as a JSON
// parameter: the query joins events against it once instead of testing each category per row.
std::string flagsOf(const EventSchema& schema, const std::vector<std::string>& categories) {
    std::map<std::pair<std::string, std::string>, std::vector<bool>> flags;
    for (size_t i = 0; i < categories.size(); ++i)
        for (auto& pair : schema.countedAs(categories[i])) {
            auto& f = flags[pair];
            f.resize(categories.size());
            f[i] = true;
        }
    nlohmann::json a = nlohmann::json::array();
    for (auto& [pair, f] : flags) {
        nlohmann::json row = {pair.first, pair.second};
        for (bool b : f) row.push_back(b);
        a.push_back(std::move(row));
    }
    return a.dump();
}

std::string ratio(double part, double whole, bool percent) {
    if (whole <= 0) return "-";
    return percent ? fmt::format("{:.1f}%", 100.0 * part / whole) : fmt::format("{:.2f}", part / whole);
}

// A row "label, players, a, a per player, b, b per player" from a query's "label, players, a, b".
std::vector<std::string> withShares(const std::vector<std::string>& row, bool percent) {
    const double n = std::stod(row[1]);
    return {row[0], row[1],
            row[2], ratio(std::stod(row[2]), n, percent),
            row[3], ratio(std::stod(row[3]), n, percent)};
}

std::string cell(const std::optional<std::string>& v) {
    return v ? *v : "0";
}

constexpr const char* kPlayer = "coalesce(install_id, 'session:' || session)";
// Each query reads the days of the window once, grouping as it goes (hash aggregates of a few hundred
// thousand groups); the default work_mem would spill them to disk.
constexpr const char* kWorkMem = "SET work_mem = '128MB'";
constexpr int kMaxFunnelLevel = 500;

}  // namespace

Report Report::build(PgConnection& db, const EventSchema& schema, const std::string& since) {
    Report rep;
    rep.since = since;
    auto run = [&](const std::string& sql, const PgParams& p) {
        PgResult r = db.exec(sql, p);
        if (!r.ok && rep.error.empty()) rep.error = "report query failed: " + r.error;
        return r;
    };
    run(kWorkMem, {});
    ReportTable daily{"Daily players and sessions", {"day", "players", "sessions", "events"}, {}, {1, 2}, {}};
    ReportTable ads{"Ads shown per player",
                    {"day", "players", "rewarded videos", "per player", "interstitials", "per player"},
                    {},
                    {3, 5},
                    {}};
    ReportTable retention{"Retention by first-launch day",
                          {"first launch", "players", "day 1", "day 1 %", "day 7", "day 7 %"},
                          {},
                          {3, 5},
                          {}};
    ReportTable funnel{"Level funnel", {"level", "players who completed it", "% of players"}, {}, {1}, {}};
    ReportTable uptake{"Booster and gift uptake",
                       {"what", "players who took one", "% of players", "taken", "per player"},
                       {},
                       {2},
                       {}};

    // Daily players and sessions, and the ads of each day, from one pass grouped by (day, player,
    // session): the distinct counts of a day then run over its sessions, not its events.
    {
        PgResult r = run(fmt::format(R"sql(
            WITH k AS (SELECT x->>0 AS service, x->>1 AS name, (x->>2)::bool AS rv, (x->>3)::bool AS it
                       FROM jsonb_array_elements($2::jsonb) x),
                 g AS (SELECT day, {} AS player, session, count(*) AS n,
                              count(*) FILTER (WHERE k.rv) AS rv, count(*) FILTER (WHERE k.it) AS it
                       FROM events LEFT JOIN k USING (service, name)
                       WHERE day >= $1::date GROUP BY 1, 2, 3)
            SELECT day, count(DISTINCT player), count(DISTINCT session), sum(n), sum(rv), sum(it)
            FROM g GROUP BY day ORDER BY day)sql",
                                     kPlayer),
                         {since, flagsOf(schema, {"rewarded_video", "interstitial"})});
        for (auto& row : r.rows) {
            daily.rows.push_back({cell(row[0]), cell(row[1]), cell(row[2]), cell(row[3])});
            ads.rows.push_back(withShares({cell(row[0]), cell(row[1]), cell(row[4]), cell(row[5])}, false));
        }
    }
    // Retention by first-launch day: seen again on the day after, and 7 days after. One pass makes the
    // distinct (install, day) pairs; each install's cohort and both look-ups are hash joins over them.
    // Only the window's days are read: an install's events come on or after its first launch.
    {
        PgResult r = run(R"sql(
            WITH d AS (SELECT install_id, day, min(first_launch_ms) AS fl FROM events
                       WHERE day >= $1::date AND install_id IS NOT NULL GROUP BY 1, 2),
                 c AS (SELECT install_id, (to_timestamp(min(fl) / 1000.0) AT TIME ZONE 'UTC')::date AS cohort
                       FROM d WHERE fl IS NOT NULL GROUP BY 1)
            SELECT c.cohort, count(*), count(d1.install_id), count(d7.install_id)
            FROM c LEFT JOIN d d1 ON d1.install_id = c.install_id AND d1.day = c.cohort + 1
                   LEFT JOIN d d7 ON d7.install_id = c.install_id AND d7.day = c.cohort + 7
            WHERE c.cohort >= $1::date GROUP BY 1 ORDER BY 1)sql",
                         {since});
        for (auto& row : r.rows)
            retention.rows.push_back(
                withShares({cell(row[0]), cell(row[1]), cell(row[2]), cell(row[3])}, true));
        if (retention.rows.empty()) retention.note = "no events carry install_id and first_launch_ms yet";
    }
    // The level funnel and booster and gift uptake from one pass grouped by player: each player's best
    // completed level and boosters and gifts taken, summed here per best level.
    {
        std::string param;
        for (auto& [s, n] : schema.countedAs("level_complete"))
            for (auto& [p, rule] : schema.find(s, n)->params)
                if (param.empty() && rule.type == EventParamRule::Type::Integer) param = p;
        PgResult r = run(fmt::format(R"sql(
            WITH k AS (SELECT x->>0 AS service, x->>1 AS name, (x->>2)::bool AS lvl, (x->>3)::bool AS bo,
                              (x->>4)::bool AS gi FROM jsonb_array_elements($2::jsonb) x),
                 p AS (SELECT {} AS player, max((params->>$3)::bigint) FILTER (WHERE k.lvl) AS best,
                              count(*) FILTER (WHERE k.bo) AS bo, count(*) FILTER (WHERE k.gi) AS gi
                       FROM events LEFT JOIN k USING (service, name)
                       WHERE day >= $1::date GROUP BY 1)
            SELECT best, count(*), count(*) FILTER (WHERE bo > 0), sum(bo), count(*) FILTER (WHERE gi > 0),
                   sum(gi)
            FROM p GROUP BY best ORDER BY best DESC NULLS LAST)sql",
                                     kPlayer),
                         {since, flagsOf(schema, {"level_complete", "booster", "gift"}), param});
        double everyone = 0, sums[4] = {0, 0, 0, 0};
        std::vector<std::pair<long long, double>> reached;  // best level, players at or above it
        for (size_t i = 0; i < r.rows.size(); ++i) {
            everyone += r.number(i, 1);
            for (int c = 0; c < 4; ++c) sums[c] += r.number(i, 2 + c);
            if (r.rows[i][0]) reached.push_back({std::stoll(*r.rows[i][0]), everyone});
        }
        if (param.empty()) {
            funnel.note = "no event with an integer parameter counts as level_complete in events.json";
        } else if (!reached.empty()) {
            // `reached` runs from the highest best level down, each with the players at it or above;
            // level l takes that count from the lowest best level not below l.
            const long long top = std::min<long long>(reached.front().first, kMaxFunnelLevel);
            size_t j = reached.size();
            for (long long l = 1; l <= top; ++l) {
                while (j > 0 && reached[j - 1].first < l) --j;
                const double n = j > 0 ? reached[j - 1].second : 0;
                funnel.rows.push_back({fmt::format("{}", l), fmt::format("{}", n), ratio(n, everyone, true)});
            }
        }
        if (r.ok)
            for (int i = 0; i < 2; ++i) {
                const double players = sums[2 * i], uses = sums[2 * i + 1];
                uptake.rows.push_back({i == 0 ? "booster" : "gift", fmt::format("{}", players),
                                       ratio(players, everyone, true), fmt::format("{}", uses),
                                       ratio(uses, everyone, false)});
            }
        if (schema.countedAs("gift").empty()) uptake.note = "no event counts as a gift in events.json yet";
    }
    for (ReportTable* t : {&daily, &retention, &funnel, &ads, &uptake}) rep.tables.push_back(std::move(*t));
    return rep;
}

std::string Report::text() const {
    std::string out = fmt::format("Report from {} (UTC days)\n", since);
    for (const ReportTable& t : tables) {
        std::vector<size_t> w(t.columns.size());
        for (size_t c = 0; c < w.size(); ++c) {
            w[c] = t.columns[c].size();
            for (auto& row : t.rows) w[c] = std::max(w[c], row[c].size());
        }
        out += fmt::format("\n{}\n", t.title);
        auto line = [&](const std::vector<std::string>& cells) {
            for (size_t c = 0; c < w.size(); ++c)
                out += c == 0 ? fmt::format("  {:<{}}", cells[c], w[c])
                              : fmt::format("  {:>{}}", cells[c], w[c]);
            out += "\n";
        };
        line(t.columns);
        for (auto& row : t.rows) line(row);
        if (t.rows.empty()) out += "  (none)\n";
        if (!t.note.empty()) out += "  note: " + t.note + "\n";
    }
    return out;
}

}  // namespace te::collector
