// Load test of tessera-collector (a program, not a timed test): N simulated players send their
// outboxes as the game does (batches of 50, the same body again after any failure, back-off between
// tries) to one or two collectors over one PostgreSQL, and afterwards every event must be stored
// exactly once. Fault runs stop the database for 20 s, or kill a collector and start it again,
// mid-run. Everything runs on loopback and ends by itself (each run has a deadline).
//   bench_collector [--players N] [--events E] [--senders T] [--collector-cores C] [--db-cores LIST]
//                   [--generator-cores LIST] [--quick]
// --collector-cores C gives each collector C cores of its own (the last of the cores this program may
// use), as a collector per machine would have: scaling out then adds capacity instead of sharing one
// pool.
// --db-cores and --generator-cores (lists like 0-5,9) keep PostgreSQL and the simulated players on
// cores of their own, so that a figure says what it had.
#include <httplib.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "collector/PgConnection.h"
#include "support/PgCluster.h"
#include "support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;
constexpr const char* kKey = "bench-key-0123456789";

// The event mix of a bot run of the first levels (tessera events), repeated.
const std::vector<std::tuple<const char*, const char*, json>> kMix = {
    {"attribution", "af_sessions_1", {{"key", ""}}},
    {"analytics", "fb_sessions_1", json::object()},
    {"analytics", "Launch", json::object()},
    {"analytics", "levelComplete", {{"levelID", 1}}},
    {"attribution", "af_level_achieved", {{"af_level", "1"}}},
    {"attribution", "af_Interstitial_Displayed", {{"key", ""}}},
    {"analytics", "fb_Interstitial_Displayed", json::object()},
    {"attribution", "VideoIntersitial", {{"key", ""}}},
    {"analytics", "VideoIntersitial", json::object()},
};

struct Collector {
    pid_t pid = -1;
    int port = 0;
};

int g_collectorCores = 0;  // 0: collectors run on any core
cpu_set_t g_anyCore;       // the cores this program was given
std::string g_threads;     // per collector: one per sender at least, as each holds a keep-alive connection

// "0-5,9" as a CPU set; false when the text is not such a list.
bool parseCores(const std::string& text, cpu_set_t& set) {
    CPU_ZERO(&set);
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = std::min(text.find(',', pos), text.size());
        const std::string part = text.substr(pos, end - pos);
        int from = -1, to = -1;
        char extra = 0;
        const int n = std::sscanf(part.c_str(), "%d-%d%c", &from, &to, &extra);
        if (n == 1) to = from;
        if (n < 1 || n > 2 || from < 0 || to < from || to >= CPU_SETSIZE) return false;
        for (int c = from; c <= to; ++c) CPU_SET(c, &set);
        pos = end + 1;
    }
    return CPU_COUNT(&set) > 0;
}

// Collector `index`'s cores: with --collector-cores C its own C, counting down from the last core this
// program may use (collector 0 takes the last C); else all of them, never only the players' cores.
cpu_set_t collectorCores(int index) {
    if (g_collectorCores <= 0) return g_anyCore;
    std::vector<int> mine;
    for (int cpu = CPU_SETSIZE - 1; cpu >= 0; --cpu)
        if (CPU_ISSET(cpu, &g_anyCore)) mine.push_back(cpu);
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int k = 0; k < g_collectorCores; ++k) {
        const size_t at = static_cast<size_t>(index * g_collectorCores + k);
        if (at < mine.size()) CPU_SET(mine[at], &set);
    }
    return set;
}

std::string coreList(const cpu_set_t& set) {
    std::string out;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) out += (out.empty() ? "" : ",") + std::to_string(cpu);
    return out;
}

Collector startCollector(const std::string& url, const std::filesystem::path& dir, int index, int port) {
    const std::string portFile = (dir / ("port" + std::to_string(index))).string();
    std::filesystem::remove(portFile);
    const std::string keys = (dir / "keys").string(), portText = std::to_string(port);
    const std::string log = (dir / ("collector" + std::to_string(index) + ".log")).string();
    std::fflush(stdout);  // else the child prints our buffered lines again
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen(log.c_str(), "a", stdout);
        const cpu_set_t set = collectorCores(index);
        ::sched_setaffinity(0, sizeof set, &set);
        ::execl(TESSERA_COLLECTOR_BIN, TESSERA_COLLECTOR_BIN, "--database", url.c_str(), "serve",
                "--keys-file", keys.c_str(), "--port", portText.c_str(), "--port-file", portFile.c_str(),
                "--rate-limit", "100000", "--threads", g_threads.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Waiting for the child to listen, with a deadline.
    for (int i = 0; i < 300 && !std::filesystem::exists(portFile); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Collector c{pid, 0};
    std::ifstream(portFile) >> c.port;
    return c;
}

void stopCollector(Collector& c, int sig) {
    if (c.pid <= 0) return;
    ::kill(c.pid, sig);
    ::waitpid(c.pid, nullptr, 0);
    c.pid = -1;
}

struct RunResult {
    double seconds = 0;
    size_t sent = 0, requests = 0, failures = 0;
    double p50 = 0, p99 = 0;
    long long stored = 0, distinct = 0;
    std::string failedHow;  // the failed tries by answer, "503 x12, Connection x3"
};

struct Options {
    int players = 400;
    int events = 250;
    int senders = 32;
};

// One run: every player's batches, retried until a 2xx. `fault` runs on its own thread once 30 % of
// the events are acknowledged.
RunResult run(const std::string& runId, const Options& o, std::vector<Collector>& collectors,
              const std::string& dbUrl, std::function<void()> fault) {
    // Each player's outbox as the bodies it will send, with their event counts.
    struct Batch {
        std::string body;
        size_t events = 0;
    };
    std::vector<std::vector<Batch>> bodies(static_cast<size_t>(o.players));
    const int64_t t0 = 1767225600000;
    for (int p = 0; p < o.players; ++p) {
        for (int b = 0; b * 50 < o.events; ++b) {
            json events = json::array();
            for (int i = b * 50; i < std::min(o.events, (b + 1) * 50); ++i) {
                auto& [service, name, params] = kMix[static_cast<size_t>(i) % kMix.size()];
                events.push_back({{"id", runId + "-" + std::to_string(p) + "-" + std::to_string(i)},
                                  {"time_ms", t0 + i * 1000LL},
                                  {"session", runId + "-s" + std::to_string(p)},
                                  {"service", service},
                                  {"name", name},
                                  {"params", params}});
            }
            const size_t count = events.size();
            bodies[static_cast<size_t>(p)].push_back({json{{"install_id", runId + "-p" + std::to_string(p)},
                                                           {"first_launch_ms", t0},
                                                           {"events", std::move(events)}}
                                                          .dump(),
                                                      count});
        }
    }
    std::atomic<int> nextPlayer{0};
    std::atomic<size_t> acked{0}, requests{0}, failures{0};
    std::vector<std::atomic<int>> waiting(collectors.size());  // requests each collector has in hand
    std::mutex latMutex;
    std::map<std::string, size_t> failedBy;  // answer status or the client's error -> tries
    std::vector<double> latencies;
    const size_t total = static_cast<size_t>(o.players) * static_cast<size_t>(o.events);
    const auto deadline = Clock::now() + std::chrono::seconds(180);
    std::atomic<bool> faultStarted{false};
    std::thread faultThread;

    const auto start = Clock::now();
    std::vector<std::thread> senders;
    for (int t = 0; t < o.senders; ++t) {
        senders.emplace_back([&, t] {
            std::vector<std::unique_ptr<httplib::Client>> clients;
            auto client = [&](size_t i) -> httplib::Client& {
                while (clients.size() <= i) clients.push_back(nullptr);
                if (!clients[i]) {
                    clients[i] = std::make_unique<httplib::Client>("127.0.0.1", collectors[i].port);
                    clients[i]->set_keep_alive(true);
                    clients[i]->set_tcp_nodelay(true);
                    clients[i]->set_connection_timeout(2, 0);
                    clients[i]->set_read_timeout(10, 0);
                }
                return *clients[i];
            };
            std::vector<double> mine;
            std::map<std::string, size_t> myFailures;
            size_t turn = static_cast<size_t>(t);
            for (int p; (p = nextPlayer++) < o.players;) {
                for (const auto& [body, count] : bodies[static_cast<size_t>(p)]) {
                    // The game's outbox: same body again after a failure, back-off doubling to a cap.
                    int backoffMs = 50;
                    while (Clock::now() < deadline) {
                        // The load balancer's choice: the collector with the fewest requests in hand
                        // (least outstanding requests), taking turns among equals.
                        size_t which = turn++ % collectors.size();
                        for (size_t c = 0; c < collectors.size(); ++c)
                            if (waiting[c] < waiting[which]) which = c;
                        const auto a = Clock::now();
                        ++waiting[which];
                        auto r = client(which).Post("/v1/batch", {{"X-Write-Key", kKey}}, body,
                                                    "application/json");
                        --waiting[which];
                        ++requests;
                        if (r && r->status / 100 == 2) {
                            mine.push_back(
                                std::chrono::duration<double, std::milli>(Clock::now() - a).count());
                            const size_t now = acked += count;
                            if (fault && now >= total * 3 / 10 && !faultStarted.exchange(true))
                                faultThread = std::thread(fault);
                            break;
                        }
                        ++failures;
                        ++myFailures[r ? std::to_string(r->status) : httplib::to_string(r.error())];
                        if (!r) clients[which].reset();  // a fresh connection next time
                        std::this_thread::sleep_for(std::chrono::milliseconds(backoffMs));
                        backoffMs = std::min(backoffMs * 2, 1000);
                    }
                }
            }
            std::lock_guard lock(latMutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
            for (auto [status, n] : myFailures) failedBy[status] += n;
        });
    }
    for (auto& s : senders) s.join();
    if (faultThread.joinable()) faultThread.join();
    RunResult res;
    res.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    res.sent = acked;
    res.requests = requests;
    res.failures = failures;
    for (auto [status, n] : failedBy)
        res.failedHow += fmt::format("{}{} x{}", res.failedHow.empty() ? "" : ", ", status, n);
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        res.p50 = latencies[latencies.size() / 2];
        res.p99 = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    }
    std::string error;
    auto db = te::collector::PgConnection::connect(dbUrl, &error);
    if (db) {
        auto r =
            db->exec("SELECT count(*), count(DISTINCT id) FROM events WHERE id LIKE $1 || '-%'", {runId});
        if (r.ok)
            res.stored = static_cast<long long>(r.number(0, 0)),
            res.distinct = static_cast<long long>(r.number(0, 1));
    }
    std::printf(
        "%-34s %8.0f ev/s  p50 %6.1f ms  p99 %6.1f ms  %6.1f s  sent %zu/%zu  stored %lld  distinct %lld  "
        "requests %zu  failed tries %zu%s  %s\n",
        runId.c_str(), static_cast<double>(res.sent) / res.seconds, res.p50, res.p99, res.seconds, res.sent,
        total, res.stored, res.distinct, res.requests, res.failures,
        res.failedHow.empty() ? "" : (" (" + res.failedHow + ")").c_str(),
        res.stored == static_cast<long long>(total) && res.distinct == res.stored ? "exactly once"
                                                                                  : "MISMATCH");
    std::fflush(stdout);
    return res;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    bool quick = false;
    std::string dbCores, generatorCores;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&] { return i + 1 < argc ? std::atoi(argv[++i]) : 0; };
        if (a == "--players")
            o.players = std::max(1, next());
        else if (a == "--events")
            o.events = std::max(1, next());
        else if (a == "--senders")
            o.senders = std::max(1, next());
        else if (a == "--collector-cores")
            g_collectorCores = std::max(0, next());
        else if (a == "--db-cores" && i + 1 < argc)
            dbCores = argv[++i];
        else if (a == "--generator-cores" && i + 1 < argc)
            generatorCores = argv[++i];
        else if (a == "--quick")
            quick = true;
        else {
            std::fprintf(stderr, "bench_collector: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    cpu_set_t dbSet, generatorSet;
    for (auto [text, set] : {std::pair{&dbCores, &dbSet}, std::pair{&generatorCores, &generatorSet}})
        if (!text->empty() && !parseCores(*text, *set)) {
            std::fprintf(stderr, "bench_collector: '%s' is not a list of cores like 0-5,9\n", text->c_str());
            return 2;
        }
    // Each collector holds a database connection per thread, and the test cluster takes 200.
    if (o.senders > 96) {
        std::fprintf(stderr, "bench_collector: at most 96 senders (two collectors' connections)\n");
        return 2;
    }
    g_threads = std::to_string(std::max(64, o.senders));
    ::sched_getaffinity(0, sizeof g_anyCore, &g_anyCore);
    // PostgreSQL inherits the cores of the thread that starts it (pg_ctl), the players ours after.
    const cpu_set_t& dbCpus = dbCores.empty() ? g_anyCore : dbSet;
    ::sched_setaffinity(0, sizeof dbCpus, &dbCpus);
    ::signal(SIGPIPE, SIG_IGN);
    te::testing::PgCluster pg;
    if (!pg.ok()) {
        std::fprintf(stderr, "bench_collector: %s\n", pg.error().c_str());
        return 1;
    }
    ::sched_setaffinity(0, sizeof generatorSet, generatorCores.empty() ? &g_anyCore : &generatorSet);
    te::testing::TempDir dir;
    std::ofstream(dir / "keys") << "bench " << kKey << "\n";
    std::printf(
        "collector load: %d players x %d events, %d senders; machine has %u cores; collectors on %s; "
        "database on %s; players on %s\n",
        o.players, o.events, o.senders, std::thread::hardware_concurrency(),
        g_collectorCores
            ? fmt::format("cores {} and {}", coreList(collectorCores(0)), coreList(collectorCores(1))).c_str()
            : "any core",
        dbCores.empty() ? "any core" : ("cores " + dbCores).c_str(),
        generatorCores.empty() ? "any core" : ("cores " + generatorCores).c_str());

    std::vector<Collector> one{startCollector(pg.url(), dir.path(), 0, 0)};
    run("one-collector", o, one, pg.url(), nullptr);
    std::vector<Collector> two{one[0], startCollector(pg.url(), dir.path(), 1, 0)};
    run("two-collectors", o, two, pg.url(), nullptr);
    if (!quick) {
        run("two-collectors-db-down-20s", o, two, pg.url(), [&] {
            pg.stop();
            std::this_thread::sleep_for(std::chrono::seconds(20));
            ::sched_setaffinity(0, sizeof dbCpus, &dbCpus);  // this thread only
            pg.start();
        });
        run("two-collectors-one-killed", o, two, pg.url(), [&] {
            const int port = two[0].port;
            stopCollector(two[0], SIGKILL);
            std::this_thread::sleep_for(std::chrono::seconds(1));
            two[0] = startCollector(pg.url(), dir.path(), 0, port);
        });
        std::vector<Collector> single{two[1]};
        run("one-collector-killed", o, single, pg.url(), [&] {
            const int port = single[0].port;
            stopCollector(single[0], SIGKILL);
            std::this_thread::sleep_for(std::chrono::seconds(1));
            single[0] = startCollector(pg.url(), dir.path(), 1, port);
            two[1] = single[0];
        });
    }
    for (auto& c : two) stopCollector(c, SIGTERM);
    return 0;
}
