/*
 * Takes SQLite stores through save, which turns a database file into JSON, and restore, which
 * builds a file from that JSON and a schema given by the caller. A snapshot is null for a missing
 * file, tables with rows for a readable one, and raw bytes for a damaged one. The tests compare by
 * saving again and matching the JSON, so they depend on save being repeatable for an unchanged
 * store. Refused snapshots must leave the existing store as it was.
 */
#include "engine/platform/sqlite/SqliteSnapshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/FileBytes.h"
#include "engine/platform/OutsideRecorder.h"
#include "engine/platform/sqlite/SqliteDb.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using nlohmann::json;
using te::SqliteSnapshot;

namespace {

// A file that cannot be read gives an empty string, which then shows up as a failed comparison in
// the test.
std::string readAll(const fs::path& p) {
    return te::readFileBytes(p).value_or(std::string());
}

// The schema of the store below, as the store's own code makes it.
const std::string kSchema =
    "CREATE TABLE events (seq INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL, v);"
    "CREATE INDEX events_name ON events(name);"
    "CREATE TABLE scores (player TEXT, score INTEGER);";
// Restore takes its tables from this text, so it has to match the table t that the tests create by
// hand.
const std::string kSmallSchema = "CREATE TABLE t (x);";

// A store with what a snapshot must keep: an AUTOINCREMENT counter past deleted rows, implicit
// rowids with gaps, an index, the user version, and values of every kind SQLite stores.
void makeStore(te::SqliteDb& db) {
    ASSERT_TRUE(db.exec(kSchema));
    // Column v has no declared type, so each value keeps the kind it was inserted with.
    // AUTOINCREMENT does not reuse the deleted 3, so the eight later events get 4 to 11. 9e999 is
    // too large for a double and becomes infinity, and the bytes 62 C3 end in the middle of a
    // UTF-8 character.
    ASSERT_TRUE(db.exec(
        "PRAGMA user_version=7;"
        "INSERT INTO events(name, v) VALUES ('a', 1), ('b', 2), ('c', 3);"
        "DELETE FROM events WHERE seq = 3;"
        "INSERT INTO events(name, v) VALUES ('int', -9223372036854775808), ('real', 0.1), ('inf', 9e999),"
        " ('-inf', -9e999), ('null', NULL), ('blob', X'00FF10'), ('bad utf-8', CAST(X'62C3' AS TEXT)),"
        " ('caf\xc3\xa9', 'caf\xc3\xa9');"
        "INSERT INTO scores(rowid, player, score) VALUES (4, 'x', 10), (9, 'y', 20);"));
}

}  // namespace

TEST(SqliteSnapshot, RestoredStoreIsTheSameToTheLastValueRowidAndCounter) {
    te::testing::TempDir dir;
    const std::string from = (dir / "from.db").string(), to = (dir / "to.db").string();
    json snapshot;
    {
        te::SqliteDb db;
        ASSERT_TRUE(db.open(from));  // WAL mode: the rows are still in the WAL while it is open
        makeStore(db);
        snapshot = SqliteSnapshot::save(from);
    }
    // The dump() that follows throws on strings that are not valid UTF-8, so the snapshot has to
    // hold the blob and the 'bad utf-8' text in some other form than plain JSON strings.
    ASSERT_TRUE(snapshot.is_object()) << snapshot.dump();
    // Through the recording's text, as a replay reads it.
    const json back = json::parse(snapshot.dump());
    std::string error;
    ASSERT_TRUE(SqliteSnapshot::restore(back, to, kSchema, error)) << error;
    // Equal snapshots prove only what save looks at; the queries below ask the restored database
    // itself.
    EXPECT_EQ(SqliteSnapshot::save(to), snapshot);

    te::SqliteDb db;
    ASSERT_TRUE(db.open(to));
    // Gives the first column of the first row as text, so numbers are compared as strings. Text
    // alone would hide the kind of a value, hence quote, typeof and hex in the queries.
    auto one = [&](const char* sql) {
        auto st = db.prepare(sql);
        EXPECT_TRUE(st.step()) << sql;
        return st.text(0);
    };
    EXPECT_EQ(one("SELECT quote(v) FROM events WHERE name = 'blob'"), "X'00FF10'");
    EXPECT_EQ(one("SELECT v FROM events WHERE name = 'inf'"), "Inf");
    EXPECT_EQ(one("SELECT typeof(v) FROM events WHERE name = 'null'"), "null");
    EXPECT_EQ(one("SELECT hex(v) FROM events WHERE name = 'bad utf-8'"), "62C3");
    // Rows inserted without their rowids would be numbered 1 and 2 here.
    EXPECT_EQ(one("SELECT group_concat(rowid) FROM scores"), "4,9");
    EXPECT_EQ(one("SELECT name FROM sqlite_master WHERE type = 'index'"), "events_name");
    EXPECT_EQ(one("PRAGMA user_version"), "7");
    // The counter goes on past the rows deleted before the snapshot.
    ASSERT_TRUE(db.exec("INSERT INTO events(name) VALUES ('next');"));
    // The highest seq in the snapshot was 11, so the next event gets 12.
    EXPECT_EQ(one("SELECT max(seq) FROM events"), "12");
}

TEST(SqliteSnapshot, NoFileRemovesTheStoreAndADamagedFileComesBackAsItWas) {
    te::testing::TempDir dir;
    const std::string path = (dir / "s.db").string();
    EXPECT_TRUE(SqliteSnapshot::save(path).is_null());
    {
        te::SqliteDb db;
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.exec("CREATE TABLE t (x); INSERT INTO t VALUES (1);"));
    }
    std::string error;
    // Null records that there was no store, so restoring it deletes the one made above, together
    // with its write-ahead log.
    ASSERT_TRUE(SqliteSnapshot::restore(nullptr, path, kSmallSchema, error)) << error;
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path + "-wal"));

    // The length is needed because the text holds a zero byte, where a plain C string would end.
    // 25 is 16 bytes up to and including that zero, 7 for "garbage", 1 for the last character and
    // 1 for the literal's closing zero.
    const std::string damaged("SQLite format 3\0garbage\xff", 25);
    std::ofstream(dir / "damaged.db", std::ios::binary) << damaged;
    const json snapshot = SqliteSnapshot::save((dir / "damaged.db").string());
    ASSERT_TRUE(SqliteSnapshot::restore(json::parse(snapshot.dump()), path, kSmallSchema, error)) << error;
    EXPECT_EQ(readAll(path), damaged);
}

TEST(SqliteSnapshot, SnapshotThatIsNotTablesAndRowsIsRefusedAndLeavesTheStore) {
    te::testing::TempDir dir;
    const std::string path = (dir / "s.db").string();
    const std::string outside = (dir / "outside.db").string();
    {
        te::SqliteDb db;
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.exec("CREATE TABLE t (x); INSERT INTO t VALUES (1);"));
    }
    const json good = SqliteSnapshot::save(path);
    // Copies the good snapshot and replaces one key, so that each case built with it differs from
    // a valid snapshot in one place.
    auto with = [&](const char* key, json value) {
        json s = good;
        s[key] = std::move(value);
        return s;
    };
    // With rowids on, a row starts with its rowid and the column values follow: {1, 2} is rowid 1
    // with x = 2. That is why {1} below has the wrong width, since it leaves no value for x.
    auto table = [](json row) {
        return json{
            {"columns", json::array({"x"})}, {"rowids", true}, {"rows", json::array({std::move(row)})}};
    };
    const json row = table(json::array({1, 2}));
    struct Case {
        const char* name;
        json snapshot;
        const char* message;
    } cases[] = {
        {"internal table", with("tables", {{"sqlite_master", row}}), "internal table"},
        {"unknown table", with("tables", {{"nope", row}}), "the store has no table 'nope'"},
        {"unknown column",
         with("tables", {{"t", {{"columns", json::array({"y"})}, {"rowids", true}, {"rows", json::array()}}}}),
         "the store's table 't' has no column 'y'"},
        {"wrong width", with("tables", {{"t", table(json::array({1}))}}), "wrong width"},
        {"odd value", with("tables", {{"t", table(json::array({1, json::array({1, 2})}))}}),
         "unreadable value"},
        {"no tables", json{{"userVersion", 0}}, "no tables"},
        {"not an object", json::array(), "not an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(SqliteSnapshot::restore(c.snapshot, path, kSmallSchema, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // A refusal has to come without touching the store: the same row is still there, and no
        // ".restore" file stays beside it.
        EXPECT_EQ(SqliteSnapshot::save(path), good);
        EXPECT_FALSE(fs::exists(outside));
        EXPECT_FALSE(fs::exists(path + ".restore"));
    }
}

TEST(SqliteSnapshot, SqlTextInASnapshotIsNeverRunAndItsSizeIsBounded) {
    te::testing::TempDir dir;
    const std::string path = (dir / "s.db").string(), outside = (dir / "outside.db").string();
    {
        te::SqliteDb db;
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.exec(kSmallSchema + "INSERT INTO t VALUES (1);"));
    }
    const json good = SqliteSnapshot::save(path);
    ASSERT_FALSE(good.contains("schema")) << "a snapshot carries no SQL text";
    // An older recording's schema, crafted: each statement would grow the file or reach outside it.
    const char* crafted[] = {
        "CREATE TABLE big AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c LIMIT 20000)"
        " SELECT randomblob(100) FROM c",
        "CREATE TABLE blob (x DEFAULT (randomblob(900000000)))",
        "CREATE TRIGGER g AFTER INSERT ON t BEGIN INSERT INTO t VALUES (randomblob(900000000)); END",
    };
    // The extra "schema" key does not make restore fail; it has no effect, as the tables come from
    // kSmallSchema. The 64 KiB limit would show if the first statement had run, since 20000 rows
    // of 100 random bytes are about 2 MB.
    for (const char* sql : crafted) {
        SCOPED_TRACE(sql);
        json s = good;
        s["schema"] = json::array({sql, std::string("ATTACH DATABASE '") + outside + "' AS o"});
        std::string error;
        ASSERT_TRUE(SqliteSnapshot::restore(s, path, kSmallSchema, error)) << error;
        EXPECT_EQ(SqliteSnapshot::save(path), good) << "the store's own tables and the recorded rows only";
        EXPECT_LT(fs::file_size(path), 64u << 10);
        EXPECT_FALSE(fs::exists(outside));
    }

    // A readable database given as "damaged bytes" would bring its own triggers: refused.
    const std::string trap = (dir / "trap.db").string();
    {
        te::SqliteDb db;
        ASSERT_TRUE(db.open(trap));
        // If this file were taken over as it is, the first insert into t would empty the table.
        ASSERT_TRUE(db.exec(kSmallSchema + "CREATE TRIGGER g AFTER INSERT ON t BEGIN DELETE FROM t; END;"));
    }
    ASSERT_TRUE(fs::exists(trap));
    // The scope above has closed the database by now. Closing the last connection moves the rows
    // of the write-ahead log into the main file, which is the only one read here.
    json bytes{{"bytes", te::OutsideRecorder::bytesToJson(readAll(trap))}};
    struct Case {
        const char* name;
        json snapshot;
        std::string message;
    } cases[] = {
        {"readable bytes", bytes, "readable database"},
        {"too many bytes",
         json{{"tables", {{"t", {{"columns", json::array({"x"})}, {"rowids", false},
                                 {"rows", json::array({json::array({std::string(SqliteSnapshot::kMaxBytes + 1, 'a')})})}}}}}},
         "more than " + std::to_string(SqliteSnapshot::kMaxBytes) + " bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(SqliteSnapshot::restore(c.snapshot, path, kSmallSchema, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_EQ(SqliteSnapshot::save(path), good);
    }
    json many{{"tables", {{"t", {{"columns", json::array({"x"})}, {"rowids", false}, {"rows", json::array()}}}}}};
    // The loop runs up to and including kMaxRows, so it adds 1000001 rows, one more than the limit
    // named in the message.
    for (size_t i = 0; i <= SqliteSnapshot::kMaxRows; ++i) many["tables"]["t"]["rows"].push_back(json::array({0}));
    std::string error;
    EXPECT_FALSE(SqliteSnapshot::restore(many, path, kSmallSchema, error));
    EXPECT_NE(error.find("more than 1000000 rows"), std::string::npos) << error;
}
