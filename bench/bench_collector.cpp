// Load test of tessera-collector (a program, not a timed test): N simulated players send their
// outboxes as the game does (batches of 50, the same body again after any failure, back-off between
// tries) to one or two collectors over one PostgreSQL, and afterwards every event must be stored
// exactly once. Fault runs stop the database for 20 s, or kill a collector and start it again,
// mid-run. Everything runs on loopback and ends by itself (each run has a deadline).
//   bench_collector [--players N] [--events E] [--senders T] [--collector-cores C] [--quick]
// --collector-cores C gives each collector C cores of its own (the last cores of the machine), as a
// collector per machine would have: scaling out then adds capacity instead of sharing one pool.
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

Collector startCollector(const std::string& url, const std::filesystem::path& dir, int index, int port) {
    const std::string portFile = (dir / ("port" + std::to_string(index))).string();
    std::filesystem::remove(portFile);
    const std::string keys = (dir / "keys").string(), portText = std::to_string(port);
    const std::string log = (dir / ("collector" + std::to_string(index) + ".log")).string();
    std::fflush(stdout);  // else the child prints our buffered lines again
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen(log.c_str(), "a", stdout);
        if (g_collectorCores > 0) {
            const int cores = static_cast<int>(std::thread::hardware_concurrency());
            cpu_set_t set;
            CPU_ZERO(&set);
            for (int k = 0; k < g_collectorCores; ++k) {
                const int cpu = cores - (index + 1) * g_collectorCores + k;
                if (cpu >= 0) CPU_SET(cpu, &set);
            }
            ::sched_setaffinity(0, sizeof set, &set);
        }
        ::execl(TESSERA_COLLECTOR_BIN, TESSERA_COLLECTOR_BIN, "--database", url.c_str(), "serve",
                "--keys-file", keys.c_str(), "--port", portText.c_str(), "--port-file", portFile.c_str(),
                "--rate-limit", "100000", "--threads", "64", static_cast<char*>(nullptr));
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
    std::mutex latMutex;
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
            size_t turn = static_cast<size_t>(t);
            for (int p; (p = nextPlayer++) < o.players;) {
                for (const auto& [body, count] : bodies[static_cast<size_t>(p)]) {
                    // The game's outbox: same body again after a failure, back-off doubling to a cap.
                    int backoffMs = 50;
                    while (Clock::now() < deadline) {
                        const size_t which = turn++ % collectors.size();  // the load balancer's choice
                        const auto a = Clock::now();
                        auto r = client(which).Post("/v1/batch", {{"X-Write-Key", kKey}}, body,
                                                    "application/json");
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
                        if (!r) clients[which].reset();  // a fresh connection next time
                        std::this_thread::sleep_for(std::chrono::milliseconds(backoffMs));
                        backoffMs = std::min(backoffMs * 2, 1000);
                    }
                }
            }
            std::lock_guard lock(latMutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    for (auto& s : senders) s.join();
    if (faultThread.joinable()) faultThread.join();
    RunResult res;
    res.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    res.sent = acked;
    res.requests = requests;
    res.failures = failures;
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
        "requests %zu  failed tries %zu  %s\n",
        runId.c_str(), static_cast<double>(res.sent) / res.seconds, res.p50, res.p99, res.seconds, res.sent,
        total, res.stored, res.distinct, res.requests, res.failures,
        res.stored == static_cast<long long>(total) && res.distinct == res.stored ? "exactly once"
                                                                                  : "MISMATCH");
    std::fflush(stdout);
    return res;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    bool quick = false;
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
        else if (a == "--quick")
            quick = true;
    }
    ::signal(SIGPIPE, SIG_IGN);
    te::testing::PgCluster pg;
    if (!pg.ok()) {
        std::fprintf(stderr, "bench_collector: %s\n", pg.error().c_str());
        return 1;
    }
    te::testing::TempDir dir;
    std::ofstream(dir / "keys") << "bench " << kKey << "\n";
    std::printf("collector load: %d players x %d events, %d senders, machine has %u cores, %s\n", o.players,
                o.events, o.senders, std::thread::hardware_concurrency(),
                g_collectorCores ? fmt::format("{} cores per collector", g_collectorCores).c_str()
                                 : "collectors on any core");

    std::vector<Collector> one{startCollector(pg.url(), dir.path(), 0, 0)};
    run("one-collector", o, one, pg.url(), nullptr);
    std::vector<Collector> two{one[0], startCollector(pg.url(), dir.path(), 1, 0)};
    run("two-collectors", o, two, pg.url(), nullptr);
    if (!quick) {
        run("two-collectors-db-down-20s", o, two, pg.url(), [&] {
            pg.stop();
            std::this_thread::sleep_for(std::chrono::seconds(20));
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
