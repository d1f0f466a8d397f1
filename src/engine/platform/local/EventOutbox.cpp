/*
 * Keeps analytics events as rows of one SQLite table, with the parameters packed into a JSON text
 * column. The constructor starts on an in-memory database, so append() works before open() and
 * after a failed one. An event enters with sent = 0, unsent() hands it out in recording order, and
 * markSent() or markRefused() takes it out of that queue without deleting the row. Rows leave only
 * through prune(), which append() runs after each insert and which relies on m_count matching the
 * table.
 */
#include "engine/platform/local/EventOutbox.h"

#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/RandomHex.h"
#include "engine/platform/WallClock.h"

namespace te {

namespace {

// ordered_json keeps insertion order, so parameters read back in the order they were given. A name
// given twice keeps its first place and its last value.
std::string paramsToJson(const std::vector<EventParam>& params) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (auto& p : params) std::visit([&](auto& v) { j[p.name] = v; }, p.value);
    return j.dump();
}

// Text that is not a JSON object gives no parameters instead of throwing. Integers are tested
// before other numbers because is_number() accepts both: 3 comes back as int64_t, 3.0 as double.
// Other kinds, such as true or null, become their JSON text.
std::vector<EventParam> paramsFromJson(const std::string& text) {
    std::vector<EventParam> out;
    const auto j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!j.is_object()) return out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        EventParam p{it.key(), std::string()};
        if (it->is_number_integer())
            p.value = it->get<int64_t>();
        else if (it->is_number())
            p.value = it->get<double>();
        else if (it->is_string())
            p.value = it->get<std::string>();
        else
            p.value = it->dump();
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace

std::string EventParam::valueText() const {
    if (auto* s = std::get_if<std::string>(&value)) return *s;
    if (auto* i = std::get_if<int64_t>(&value)) return std::to_string(*i);
    return fmt::format("{}", std::get<double>(value));
}

std::string OutboxEvent::line() const {
    const std::time_t secs = static_cast<std::time_t>(timeMs / 1000);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    std::string out = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z {} {}", tm.tm_year + 1900,
                                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                                  ((timeMs % 1000) + 1000) % 1000, service, name);
    for (auto& p : params) out += " " + p.name + "=" + p.valueText();
    return out;
}

EventOutbox& EventOutbox::shared() {
    static EventOutbox outbox;
    return outbox;
}

EventOutbox::EventOutbox() : m_session(randomHex(8)) {
    close();
}

bool EventOutbox::open(const std::string& dataDir, std::string* error, std::string* notice) {
    const std::string file = (std::filesystem::path(dataDir) / "events.db").string();
    m_insert = SqliteStatement();
    std::string why;
    if (!m_db.openStore(file, schemaSql(), &why, notice)) {
        if (error) *error = file + ": " + why;
        Log::warning("events: {} ({}); events are kept in memory for this run", file, why);
        close();
        return false;
    }
    // A file may already hold rows from earlier runs; counting them here lets prune() apply the
    // capacity to the whole table.
    m_count = count();
    return true;
}

bool EventOutbox::openToRead(const std::string& dataDir, std::string* error) {
    const std::string file = (std::filesystem::path(dataDir) / "events.db").string();
    m_insert = SqliteStatement();
    std::string why;
    if (!m_db.openToRead(file, &why, schemaSql())) {
        if (error) *error = file + ": " + why;
        close();
        return false;
    }
    m_count = count();
    return true;
}

void EventOutbox::close() {
    m_insert = SqliteStatement();
    m_db.open(":memory:");
    createSchema();
    m_count = 0;
}

// In the sent column 0 means waiting, 1 delivered and 2 refused. AUTOINCREMENT never reuses a seq,
// even after pruning, so seq order stays recording order. The index on (sent, seq) serves the
// lookup in unsent().
const char* EventOutbox::schemaSql() {
    return
        "CREATE TABLE IF NOT EXISTS events ("
        " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
        " uid TEXT NOT NULL UNIQUE,"
        " time_ms INTEGER NOT NULL,"
        " session TEXT NOT NULL,"
        " service TEXT NOT NULL,"
        " name TEXT NOT NULL,"
        " params TEXT NOT NULL,"
        " sent INTEGER NOT NULL DEFAULT 0);"
        "CREATE INDEX IF NOT EXISTS events_unsent ON events(sent, seq);";
}

bool EventOutbox::createSchema() {
    return m_db.exec(schemaSql());
}

std::string EventOutbox::append(std::string_view service, std::string_view name,
                                std::vector<EventParam> params) {
    // The counter is not reset by open() or close(), so ids stay distinct within a run even when
    // the database changes; the session part separates runs. The id is returned even if the insert
    // fails.
    std::string id = m_session + "-" + std::to_string(++m_counter);
    auto st =
        m_db.prepare("INSERT INTO events(uid, time_ms, session, service, name, params) VALUES(?,?,?,?,?,?)");
    st.bind(1, id).bind(2, WallClock::nowMs()).bind(3, m_session).bind(4, service).bind(5, name);
    st.bind(6, paramsToJson(params));
    if (st.run()) {
        ++m_count;
    } else {
        Log::error("events: could not record \"{}\"", name);
    }
    prune();
    return id;
}

void EventOutbox::prune() {
    if (m_count <= m_capacity) return;
    // Deletes down to nine tenths of the capacity: with 10000, the 10001st row leaves keep = 9000
    // and removes 1001 rows. Sorting by sent descending removes refused rows (2) first, then
    // delivered (1), then waiting (0), the oldest first within each group. Below a capacity of 10
    // the tenth is 0, so only the excess goes.
    const size_t keep = m_capacity - m_capacity / 10;
    auto st = m_db.prepare(
        "DELETE FROM events WHERE seq IN (SELECT seq FROM events ORDER BY sent DESC, seq ASC LIMIT ?)");
    st.bind(1, static_cast<int64_t>(m_count - keep));
    st.run();
    m_count = count();
}

// The SQL must have one placeholder and select the eight columns in the order read below, since
// they are fetched by position. A refused row also loads with sent = true.
std::vector<OutboxEvent> EventOutbox::query(std::string_view sql, int64_t arg) {
    std::vector<OutboxEvent> out;
    auto st = m_db.prepare(sql);
    st.bind(1, arg);
    while (st.step()) {
        OutboxEvent e;
        e.seq = st.int64(0);
        e.id = st.text(1);
        e.timeMs = st.int64(2);
        e.session = st.text(3);
        e.service = st.text(4);
        e.name = st.text(5);
        e.params = paramsFromJson(st.text(6));
        e.sent = st.int64(7) != 0;
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<OutboxEvent> EventOutbox::tail(size_t n) {
    // The inner query picks the newest n rows, the outer one turns them back to oldest first: n =
    // 2 over seq 1 to 5 picks 5, 4 and returns 4, 5. SQLite takes LIMIT -1 as no limit.
    auto rows = query(
        "SELECT * FROM (SELECT seq, uid, time_ms, session, service, name, params, sent FROM events"
        " ORDER BY seq DESC LIMIT ?) ORDER BY seq ASC",
        n == 0 ? -1 : static_cast<int64_t>(n));
    return rows;
}

// Reading does not reserve the rows: the same events come back until they are marked, so a caller
// must not ask again while a batch is on its way.
std::vector<OutboxEvent> EventOutbox::unsent(size_t max) {
    return query(
        "SELECT seq, uid, time_ms, session, service, name, params, sent FROM events WHERE sent = 0"
        " ORDER BY seq ASC LIMIT ?",
        static_cast<int64_t>(max));
}

void EventOutbox::markSent(const std::vector<std::string>& ids) {
    mark(ids, 1);
}

void EventOutbox::markRefused(const std::vector<std::string>& ids) {
    mark(ids, 2);
}

void EventOutbox::mark(const std::vector<std::string>& ids, int state) {
    // One transaction makes the batch a single commit, and a kill before it leaves the whole batch
    // unmarked, to be sent again under the same ids. An id that was pruned meanwhile matches no
    // row.
    m_db.exec("BEGIN");
    auto st = m_db.prepare("UPDATE events SET sent = ? WHERE uid = ?");
    for (auto& id : ids) {
        // SQLite refuses new bindings on a statement that has been stepped until it is reset.
        st.reset();
        st.bind(1, int64_t{state}).bind(2, id);
        st.run();
    }
    m_db.exec("COMMIT");
}

size_t EventOutbox::count() {
    auto st = m_db.prepare("SELECT count(*) FROM events");
    return st.step() ? static_cast<size_t>(st.int64(0)) : 0;
}

size_t EventOutbox::unsentCount() {
    auto st = m_db.prepare("SELECT count(*) FROM events WHERE sent = 0");
    return st.step() ? static_cast<size_t>(st.int64(0)) : 0;
}

}  // namespace te
