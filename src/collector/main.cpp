// tessera-collector: the game team's event endpoint (serve) and its report (report).
#include <signal.h>
#include <CLI/CLI.hpp>

#include <fmt/format.h>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "collector/CollectorServer.h"
#include "collector/EventStore.h"
#include "collector/IngestBatch.h"
#include "collector/PgConnection.h"
#include "collector/Report.h"
#include "collector/ReportChart.h"
#include "collector/RequestLog.h"
#include "engine/core/FileBytes.h"

using namespace te::collector;

namespace {

// A variable set to an empty string counts as unset: both cases yield the fallback, so callers
// need only test the result for emptiness.
std::string envOr(const char* name, std::string fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

std::string defaultEventsFile() {
    return std::string(TESSERA_SOURCE_DIR_DEFAULT) + "/assets/data/events.json";
}

// Accepts only real calendar days in the exact form YYYY-MM-DD. The length test comes first
// because the indexing below relies on ten characters, and the digit test means std::stoi cannot
// throw. The calendar check then catches what the pattern lets through: 2023-02-29 has the right
// shape but fails ok(), while 2024-02-29 passes.
bool isDay(const std::string& s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (s[i] < '0' || s[i] > '9') return false;
    const std::chrono::year_month_day d{std::chrono::year(std::stoi(s.substr(0, 4))),
                                        std::chrono::month(static_cast<unsigned>(std::stoi(s.substr(5, 2)))),
                                        std::chrono::day(static_cast<unsigned>(std::stoi(s.substr(8, 2))))};
    return d.ok();
}

// Returns the exit status as well, so that a caller can report and leave in one statement.
int fail(const std::string& message) {
    std::fprintf(stderr, "tessera-collector: %s\n", message.c_str());
    return 1;
}

// On failure *error is filled and nothing is returned; on success *error is left alone.
std::optional<EventSchema> loadSchema(const std::string& path, std::string* error) {
    auto r = EventSchema::load(path);
    if (!r.value) {
        *error = r.error.message();
        return std::nullopt;
    }
    return std::move(*r.value);
}

// Keys come from a file or from TESSERA_WRITE_KEYS ("BUILD KEY" entries, ';' or newlines between them).
std::optional<WriteKeys> loadKeys(const std::string& file, std::string* error) {
    // A given file wins outright: if it cannot be read or parsed, the environment is not tried as
    // a second source.
    if (!file.empty()) {
        auto text = te::readFileBytes(file, 1 << 20, error);
        if (!text) return std::nullopt;
        return WriteKeys::parse(*text, file, error);
    }
    std::string text = envOr("TESSERA_WRITE_KEYS", "");
    if (text.empty()) {
        *error = "no write keys: pass --keys-file FILE (lines \"BUILD KEY\") or set TESSERA_WRITE_KEYS";
        return std::nullopt;
    }
    // Turning ';' into newlines lets the same line parser serve both sources: "A k1;B k2" becomes
    // two lines.
    std::replace(text.begin(), text.end(), ';', '\n');
    return WriteKeys::parse(text, "TESSERA_WRITE_KEYS", error);
}

// Runs three threads: this one sits in listen(), one waits for a stop signal, one keeps the
// partitions made. All failure returns come before the first std::thread is created, because
// destroying a thread that is still joinable would terminate the process.
int serve(CollectorConfig config, const std::string& eventsFile, const std::string& keysFile,
          const std::string& portFile) {
    // SIGINT and SIGTERM are taken by one thread, so that stopping is an ordinary call.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before any thread is started, since new threads inherit this mask. A thread with
    // these signals unblocked could receive one and end the process by the default action, without
    // the orderly stop.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of killing
    // the process.
    signal(SIGPIPE, SIG_IGN);

    std::string error;
    auto schema = loadSchema(eventsFile, &error);
    if (!schema) return fail(error);
    auto keys = loadKeys(keysFile, &error);
    if (!keys) return fail(error);
    RequestLog log;
    auto server = CollectorServer::create(config, std::move(*schema), std::move(*keys), log, &error);
    if (!server) return fail(error);
    // From here on the returned port is used, not config.port: with --port 0 only this value tells
    // which port was taken.
    const int port = server->bind();
    if (port < 0)
        return fail(fmt::format("cannot listen on {}:{}: is the port taken?", config.host, config.port));
    if (!portFile.empty()) {
        if (auto w = te::writeFileAtomically(portFile, std::to_string(port), te::FolderSync::Skip); !w)
            return fail(w.error());
    }
    log.write({{"event", "listening"}, {"url", fmt::format("http://{}:{}/v1/batch", config.host, port)}});

    std::mutex m;
    std::condition_variable cv;
    bool stopping = false;
    // Either signal has the same effect. The flag is set under the lock, so the upkeep thread
    // cannot miss it between testing and sleeping, and it is set before stop(), so listen()
    // returning because of a signal finds it already true.
    std::thread signals([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        {
            std::lock_guard lock(m);
            stopping = true;
        }
        cv.notify_all();
        server->stop();
    });
    // Tomorrow's partitions exist before tomorrow, whichever collector makes them.
    std::thread upkeep([&] {
        std::unique_lock lock(m);
        // The wait ends with false after an hour, which means another round, and with true as soon
        // as stopping is set. The condition is tested before sleeping, so a stop that arrives
        // during the database work below ends the loop at the next pass.
        while (!cv.wait_for(lock, std::chrono::hours(1), [&] { return stopping; })) {
            // The lock is dropped for the database work; otherwise the signal thread would have to
            // wait for it before it could stop the server.
            lock.unlock();
            std::string e;
            auto store = EventStore::open(config.databaseUrl, &e);
            // A failed round is only logged; the loop goes on and tries again an hour later with a
            // newly opened store.
            if (!store || !store->ensureSchema(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                   std::chrono::system_clock::now().time_since_epoch())
                                                   .count(),
                                               0, config.partitionDaysAhead, &e))
                log.write({{"event", "upkeep"}, {"error", e}});
            lock.lock();
        }
    });
    const bool ok = server->listen();
    if (!stopping) kill(getpid(), SIGTERM);  // listen() ended by itself: let the signal thread go too
    // The signal thread is joined first because it is the one that sets stopping, without which
    // the upkeep thread would not end.
    signals.join();
    upkeep.join();
    log.write({{"event", "stopped"}});
    return ok ? 0 : 1;
}

int report(const std::string& url, const std::string& eventsFile, std::string since, const std::string& out,
           const std::string& font) {
    if (since.empty()) {
        using namespace std::chrono;
        const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        // The LL matters: 30 days are 2,592,000,000 ms, more than a 32-bit int holds. The result
        // is a UTC day, whatever the machine's time zone.
        since = IngestBatch::utcDay(ms - 30LL * 86'400'000);
    }
    // Checked before the schema is loaded or the database is contacted, so a mistyped day fails at
    // once.
    if (!isDay(since)) return fail(fmt::format("--since {}: expected a day as YYYY-MM-DD", since));
    std::string error;
    auto schema = loadSchema(eventsFile, &error);
    if (!schema) return fail(error);
    auto db = PgConnection::connect(url, &error);
    if (!db) return fail(error);
    Report rep = Report::build(*db, *schema, since);
    // build() hands back a Report in any case; its error field tells whether the figures may be
    // printed.
    if (!rep.error.empty()) return fail(rep.error);
    std::fputs(rep.text().c_str(), stdout);
    // The text is already out by now, so a chart that cannot be saved costs only the picture,
    // though the exit status is still 1.
    if (!out.empty()) {
        if (!ReportChart::save(rep, out, font, &error)) return fail(error);
        std::printf("\nchart: %s\n", out.c_str());
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "tessera-collector: receives the game's analytics batches into PostgreSQL, and reports on them"};
    // Exactly one subcommand is required, which is why the end of main can take "not serve" to
    // mean report.
    app.require_subcommand(1);
    std::string database = envOr("TESSERA_COLLECTOR_DATABASE", "");
    std::string eventsFile = defaultEventsFile();
    // The environment value is the starting value and the option overwrites it. Options added to
    // app itself go before the subcommand, as in "tessera-collector --database URL serve".
    app.add_option("--database", database, "postgresql:// URL (or TESSERA_COLLECTOR_DATABASE)");
    app.add_option("--events", eventsFile, "the game's events file")->check(CLI::ExistingFile);

    CollectorConfig config;
    std::string keysFile, portFile;
    CLI::App* s = app.add_subcommand("serve", "answer the game's batches");
    // The options write straight into config, and the defaults shown in the help are the values it
    // holds at this moment.
    s->add_option("--host", config.host, "address to listen on")->capture_default_str();
    s->add_option("--port", config.port, "port (0: any free one)")
        ->capture_default_str()
        ->check(CLI::Range(0, 65535));
    s->add_option("--keys-file", keysFile, "write keys, lines \"BUILD KEY\" (else TESSERA_WRITE_KEYS)");
    s->add_option("--allow-origin", config.allowOrigin,
                  "the web page's origin for CORS (e.g. http://127.0.0.1:8000)");
    s->add_option("--rate-limit", config.requestsPerMinute, "requests a minute per install")
        ->capture_default_str()
        ->check(CLI::Range(1, 100000));
    s->add_option("--threads", config.threads, "worker threads")
        ->capture_default_str()
        ->check(CLI::Range(1, 256));
    s->add_option("--port-file", portFile, "write the port here once listening");

    std::string since, out, font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    CLI::App* r = app.add_subcommand("report", "print the report (and draw it)");
    r->add_option("--since", since, "first day, YYYY-MM-DD (default: 30 days ago)");
    r->add_option("--out", out, "draw the report into this PNG");
    r->add_option("--font", font, "TrueType font of the chart")->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    // Tested after parsing instead of marking the option as required, since the environment alone
    // may supply it.
    if (database.empty())
        return fail("no database: pass --database postgresql://… or set TESSERA_COLLECTOR_DATABASE");
    config.databaseUrl = database;
    if (s->parsed()) return serve(config, eventsFile, keysFile, portFile);
    return report(database, eventsFile, since, out, font);
}
