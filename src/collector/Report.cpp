#include "collector/Report.h"

#include <fmt/format.h>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "collector/EventSchema.h"
#include "collector/PgConnection.h"

namespace te::collector {

namespace {

// The (service, name) pairs of a category as a JSON parameter: the query joins against it.
std::string pairsOf(const EventSchema& schema, const std::string& category) {
    nlohmann::json a = nlohmann::json::array();
    for (auto& [s, n] : schema.countedAs(category)) a.push_back({s, n});
    return a.dump();
}

std::string ratio(double part, double whole, bool percent) {
    if (whole <= 0) return "-";
    return percent ? fmt::format("{:.1f}%", 100.0 * part / whole) : fmt::format("{:.2f}", part / whole);
}

// A row "label, players, a, a per player, b, b per player" from a query's "label, players, a, b".
std::vector<std::string> withShares(const std::vector<std::optional<std::string>>& row, bool percent) {
    const double n = std::stod(*row[1]);
    return {*row[0], *row[1],
            *row[2], ratio(std::stod(*row[2]), n, percent),
            *row[3], ratio(std::stod(*row[3]), n, percent)};
}

constexpr const char* kPlayer = "coalesce(install_id, 'session:' || session)";

}  // namespace

Report Report::build(PgConnection& db, const EventSchema& schema, const std::string& since) {
    Report rep;
    rep.since = since;
    auto run = [&](const std::string& sql, const PgParams& p) {
        PgResult r = db.exec(sql, p);
        if (!r.ok && rep.error.empty()) rep.error = "report query failed: " + r.error;
        return r;
    };

    // Daily players and sessions.
    {
        PgResult r =
            run(fmt::format("SELECT day, count(DISTINCT {}), count(DISTINCT session), count(*) FROM events "
                            "WHERE day >= $1::date GROUP BY day ORDER BY day",
                            kPlayer),
                {since});
        ReportTable t{"Daily players and sessions", {"day", "players", "sessions", "events"}, {}, {1, 2}, {}};
        for (auto& row : r.rows) t.rows.push_back({*row[0], *row[1], *row[2], *row[3]});
        rep.tables.push_back(std::move(t));
    }
    // Retention by first-launch day: seen again on the day after, and 7 days after.
    {
        PgResult r = run(R"sql(
            WITH p AS (SELECT install_id, min(first_launch_ms) AS fl FROM events
                       WHERE install_id IS NOT NULL AND first_launch_ms IS NOT NULL GROUP BY install_id),
                 c AS (SELECT install_id, (to_timestamp(fl / 1000.0) AT TIME ZONE 'UTC')::date AS cohort FROM p),
                 a AS (SELECT DISTINCT install_id, day FROM events WHERE install_id IS NOT NULL)
            SELECT cohort, count(*),
                   count(*) FILTER (WHERE EXISTS (SELECT 1 FROM a WHERE a.install_id = c.install_id
                                                                  AND a.day = c.cohort + 1)),
                   count(*) FILTER (WHERE EXISTS (SELECT 1 FROM a WHERE a.install_id = c.install_id
                                                                  AND a.day = c.cohort + 7))
            FROM c WHERE cohort >= $1::date GROUP BY cohort ORDER BY cohort)sql",
                         {since});
        ReportTable t{"Retention by first-launch day",
                      {"first launch", "players", "day 1", "day 1 %", "day 7", "day 7 %"},
                      {},
                      {3, 5},
                      {}};
        for (auto& row : r.rows) t.rows.push_back(withShares(row, true));
        if (t.rows.empty()) t.note = "no events carry install_id and first_launch_ms yet";
        rep.tables.push_back(std::move(t));
    }
    // Level funnel: players whose best completed level is at least L.
    {
        std::string param;
        for (auto& [s, n] : schema.countedAs("level_complete"))
            for (auto& [p, rule] : schema.find(s, n)->params)
                if (param.empty() && rule.type == EventParamRule::Type::Integer) param = p;
        ReportTable t{"Level funnel", {"level", "players who completed it", "% of players"}, {}, {1}, {}};
        if (param.empty()) {
            t.note = "no event with an integer parameter counts as level_complete in events.json";
        } else {
            PgResult r = run(fmt::format(R"sql(
                WITH names AS (SELECT x->>0 AS service, x->>1 AS name FROM jsonb_array_elements($2::jsonb) x),
                     everyone AS (SELECT count(DISTINCT {0}) AS n FROM events WHERE day >= $1::date),
                     best AS (SELECT {0} AS player, max((params->>$3)::bigint) AS lvl
                              FROM events JOIN names USING (service, name)
                              WHERE day >= $1::date GROUP BY 1)
                SELECT l, (SELECT count(*) FROM best WHERE lvl >= l), (SELECT n FROM everyone)
                FROM generate_series(1, LEAST((SELECT max(lvl) FROM best), 500)) AS l ORDER BY l)sql",
                                         kPlayer),
                             {since, pairsOf(schema, "level_complete"), param});
            for (auto& row : r.rows)
                t.rows.push_back({*row[0], *row[1], ratio(std::stod(*row[1]), std::stod(*row[2]), true)});
        }
        rep.tables.push_back(std::move(t));
    }
    // Ads shown, and booster and gift uptake, over the same flags of each event.
    const std::string flagged = fmt::format(R"sql(
        WITH rv AS (SELECT x->>0 AS s, x->>1 AS n FROM jsonb_array_elements($2::jsonb) x),
             it AS (SELECT x->>0 AS s, x->>1 AS n FROM jsonb_array_elements($3::jsonb) x),
             e AS (SELECT day, {} AS player,
                          EXISTS (SELECT 1 FROM rv WHERE rv.s = service AND rv.n = name) AS a,
                          EXISTS (SELECT 1 FROM it WHERE it.s = service AND it.n = name) AS b
                   FROM events WHERE day >= $1::date))sql",
                                            kPlayer);
    {
        PgResult r = run(flagged +
                             " SELECT day, count(DISTINCT player), count(*) FILTER (WHERE a), "
                             "count(*) FILTER (WHERE b) FROM e GROUP BY day ORDER BY day",
                         {since, pairsOf(schema, "rewarded_video"), pairsOf(schema, "interstitial")});
        ReportTable t{"Ads shown per player",
                      {"day", "players", "rewarded videos", "per player", "interstitials", "per player"},
                      {},
                      {3, 5},
                      {}};
        for (auto& row : r.rows) t.rows.push_back(withShares(row, false));
        rep.tables.push_back(std::move(t));
    }
    {
        PgResult r = run(flagged +
                             " SELECT count(DISTINCT player) FILTER (WHERE a), count(*) FILTER (WHERE a), "
                             "count(DISTINCT player) FILTER (WHERE b), count(*) FILTER (WHERE b), "
                             "count(DISTINCT player) FROM e",
                         {since, pairsOf(schema, "booster"), pairsOf(schema, "gift")});
        ReportTable t{"Booster and gift uptake",
                      {"what", "players who took one", "% of players", "taken", "per player"},
                      {},
                      {2},
                      {}};
        if (!r.rows.empty()) {
            const double n = r.number(0, 4);
            for (int i = 0; i < 2; ++i) {
                const double players = r.number(0, 2 * i), uses = r.number(0, 2 * i + 1);
                t.rows.push_back({i == 0 ? "booster" : "gift", fmt::format("{}", players),
                                  ratio(players, n, true), fmt::format("{}", uses), ratio(uses, n, false)});
            }
        }
        if (schema.countedAs("gift").empty()) t.note = "no event counts as a gift in events.json yet";
        rep.tables.push_back(std::move(t));
    }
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
