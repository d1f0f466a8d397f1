/*
 * Carries tuning numbers from the remote service into the live record held by XML_CONSTANTS. Start
 * waits for the dependency check, registers defaults and fetches; a successful fetch activates the
 * values on the worker thread and posts ApplyData to the main thread, which writes the record and
 * has XML_CONSTANTS announce it. One key table drives both registering and applying. A key finds
 * its number through CONSTATNS::findField or, for the UPGRADE_ names, through an entry of the
 * upgrades list. The callbacks hold a te::Ref and test it, because the component may be gone by
 * the time they run.
 */
#include "settings/Custom_RemoteConfig.h"

#include <array>
#include <ctime>

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticRegistry.h"
#include "settings/CONSTATNS.h"
#include "settings/TuningOverride.h"

namespace tessera {

Custom_RemoteConfig* Custom_RemoteConfig::instance = nullptr;

namespace {

te::StaticReset s_reset([] { Custom_RemoteConfig::instance = nullptr; });

using Key = Custom_RemoteConfig::Key;
// A kNotApplied key still gets a default registered, but ApplyData passes over it, so its fetched
// value never reaches the record.
constexpr bool kApplied = true, kNotApplied = false;

// Every key the service knows, in the order the makers' table lists them; the UPGRADE_ keys last.
constexpr std::array kKeys{
    Key{"FUEL_BASE", kApplied},
    Key{"FUEL_MULTIPLIER", kApplied},
    Key{"FUEL_POWER_FACTOR", kApplied},
    Key{"FUEL_DECREASE_FACTOR", kApplied},
    Key{"SPEED_BASE", kApplied},
    Key{"SPEED_MULTIPLIER", kApplied},
    Key{"SPEED_POWER_FACTOR", kApplied},
    Key{"COIN_BASE", kApplied},
    Key{"COIN_MULTIPLIER", kApplied},
    Key{"COIN_POWER_FACTOR", kApplied},
    Key{"MIN_CUBE_MAGNETISM", kApplied},
    Key{"RELOAD_BUTTON_STATUS", kApplied},
    Key{"BORDER_ALPHA", kApplied},
    Key{"CLOUD_VIBRANCE", kApplied},
    Key{"CLOUD_ALPHA", kApplied},
    Key{"HIT_FEEDBACK", kApplied},
    Key{"MAX_CAMERA_FOV", kApplied},
    Key{"SWIPE_SENSITIVITY", kApplied},
    Key{"SWIPE_SPEED", kApplied},
    Key{"CONTINUE_PERCENTAGE", kApplied},
    Key{"CONTINUE_FREQUENCY", kApplied},
    Key{"BONUS_SCALE", kNotApplied},
    Key{"IOS_RESOLUTION_FACTOR", kApplied},
    Key{"ANDROID_RESOLUTION_FACTOR", kApplied},
    Key{"TIMESTEP", kApplied},
    Key{"TIMESCALE", kApplied},
    Key{"FREQUENCY_TYPE", kApplied},
    Key{"FREQUENCY_NUMBER", kApplied},
    Key{"MIN_LEVEL_FOR_AD", kNotApplied},    // the A/B variable sets it
    Key{"FREQUENCY_DURATION", kNotApplied},  // the A/B variable sets it
    Key{"BANNER_ENABLED", kApplied},
    Key{"CROSSPROMO_V2_ENABLED", kApplied},
    Key{"BOOST_POPUP_ENABLED", kApplied},
    Key{"GDPR_ENABLED", kApplied},
    Key{"TEST_STATUS", kApplied},
    Key{"TEST_STATUS_UPGRADE", kApplied},
    Key{"UPGRADE_OFFLINE_STARTING_COST", kApplied},
    Key{"UPGRADE_OFFLINE_PRICE_MULTIPLIER", kApplied},
    Key{"UPGRADE_OFFLINE_PRICE_POWER_FACTOR", kApplied},
    Key{"UPGRADE_COIN_STARTING_COST", kApplied},
    Key{"UPGRADE_COIN_PRICE_MULTIPLIER", kApplied},
    Key{"UPGRADE_COIN_PRICE_POWER_FACTOR", kApplied},
    Key{"UPGRADE_FUEL_STARTING_COST", kApplied},
    Key{"UPGRADE_FUEL_PRICE_MULTIPLIER", kApplied},
    Key{"UPGRADE_FUEL_PRICE_POWER_FACTOR", kApplied},
    Key{"UPGRADE_SPEED_STARTING_COST", kApplied},
    Key{"UPGRADE_SPEED_PRICE_MULTIPLIER", kApplied},
    Key{"UPGRADE_SPEED_PRICE_POWER_FACTOR", kApplied},
};
// Adding or removing a row means changing this count as well, or the build stops here.
static_assert(kKeys.size() == 48);

constexpr const char* kSource = "remote configuration";

// "UPGRADE_COIN_PRICE_MULTIPLIER" → entry 1, field PRICE_MULTIPLIER.
struct UpgradeKey {
    size_t entry;
    std::string_view field;
};
// The position in kEntries is the index into the record's upgrades list, so the two orders must
// agree. The rest of the name is not checked here: "UPGRADE_COIN_X" gives entry 1 and field "X",
// for which upgradeField returns nullptr.
std::optional<UpgradeKey> upgradeKey(std::string_view name) {
    constexpr std::array<std::string_view, 4> kEntries{"OFFLINE_", "COIN_", "FUEL_", "SPEED_"};
    if (!name.starts_with("UPGRADE_")) return std::nullopt;
    // 8 is the length of "UPGRADE_". "UPGRADE_COIN_PRICE_MULTIPLIER" becomes
    // "COIN_PRICE_MULTIPLIER", and the loop then cuts the 5 characters of "COIN_". The field is a
    // view into the caller's text, which has to outlive it; the table's literals do.
    name.remove_prefix(8);
    for (size_t i = 0; i < kEntries.size(); ++i)
        if (name.starts_with(kEntries[i])) return UpgradeKey{i, name.substr(kEntries[i].size())};
    return std::nullopt;
}

// The pointer leads into the record itself, so writing through it changes the live value. Callers
// use it at once and do not keep it.
float* upgradeField(CONSTATNS::UPGRADES& u, std::string_view field) {
    if (field == "STARTING_COST") return &u.STARTING_COST;
    if (field == "PRICE_MULTIPLIER") return &u.PRICE_MULTIPLIER;
    if (field == "PRICE_POWER_FACTOR") return &u.PRICE_POWER_FACTOR;
    return nullptr;
}

// The upgrades field a key names, or nullptr when that entry does not exist.
float* upgradeTarget(CONSTATNS& rec, const UpgradeKey& k) {
    // The list may be absent or shorter than the four entries the keys can name: with two entries,
    // FUEL_ (2) and SPEED_ (3) have no target.
    if (!rec.upgrades || k.entry >= rec.upgrades->size()) return nullptr;
    return upgradeField((*rec.upgrades)[k.entry], k.field);
}

std::string dateTimeText(int64_t unixMs) {
    const std::time_t t = static_cast<std::time_t>(unixMs / 1000);
    // gmtime_r fills this local tm instead of a buffer shared between threads, which matters
    // because the fetch's completion step calls this on the worker. 1500 ms is cut to 1 s and
    // gives "1970-01-01 00:00:01 UTC", 23 characters, so a four-digit year fits the buffer.
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buf;
}

}  // namespace

std::span<const Custom_RemoteConfig::Key> Custom_RemoteConfig::keys() {
    return kKeys;
}

void Custom_RemoteConfig::Awake() {
    instance = this;
}

void Custom_RemoteConfig::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Custom_RemoteConfig::Start() {
    // The service checks what it needs; without it nothing is fetched this launch.
    te::Ref<Custom_RemoteConfig> self(this);
    te::RemoteValues::current().checkAndFixDependencies([self](int status) {
        Custom_RemoteConfig* c = self.get();
        if (!c) return;
        if (status != te::RemoteValues::kAvailable) {
            te::Log::error("Could not resolve all RemoteConfig dependencies: {}", status);
            return;
        }
        // Defaults first, so a key the fetch lacks reads as the record's current value.
        c->SetDefaults();
        te::Log::debug("RemoteConfig configured and ready!");
        c->FetchDataAsync();
    });
}

// Reads the record as it stands at the call, so values overridden earlier become defaults too.
// Without XML_CONSTANTS nothing is registered.
void Custom_RemoteConfig::SetDefaults() {
    if (!XML_CONSTANTS::instance) return;
    CONSTATNS& rec = XML_CONSTANTS::instance->VARIABLE;
    std::map<std::string, nlohmann::json> defaults;
    for (const Key& k : kKeys) {
        // The field descriptor holds member pointers, and its type tells which one to use: f for a
        // float, i for an int. A field of another type would get no default.
        if (const CONSTATNS::Field* f = CONSTATNS::findField(k.name)) {
            if (f->type == CONSTATNS::FieldType::Float) defaults[k.name] = rec.*(f->f);
            else if (f->type == CONSTATNS::FieldType::Int) defaults[k.name] = rec.*(f->i);
        } else if (auto u = upgradeKey(k.name)) {
            // A missing entry has no value to default to; applying skips it too.
            if (float* v = upgradeTarget(rec, *u)) defaults[k.name] = *v;
        }
    }
    te::RemoteValues::current().setDefaults(std::move(defaults));
}

// The completion step shares ownership of the task, so a caller may drop the result, as
// Fetch_Btn_Click does.
std::shared_ptr<const Custom_RemoteConfig::FetchTask> Custom_RemoteConfig::FetchDataAsync() {
    te::Log::debug("Fetching data...");
    auto task = std::make_shared<FetchTask>();
    // Taken here so that the completion step asks the same service that started the fetch.
    te::RemoteValues* service = &te::RemoteValues::current();
    te::Ref<Custom_RemoteConfig> self(this);
    service->fetch(kCacheExpirationSeconds, [self, task, service](te::RemoteTaskState state) {
        // Worker thread: logs and the service only; the record is written on the main thread.
        if (state == te::RemoteTaskState::Cancelled) te::Log::debug("Fetch canceled.");
        else if (state == te::RemoteTaskState::Faulted) te::Log::debug("Fetch encountered an error.");
        else te::Log::debug("Fetch completed successfully!");

        // What happens next depends on the service's last fetch status. The `state` argument only
        // picks the log line above and is stored in the task.
        const te::RemoteConfigInfo info = service->info();
        switch (info.lastFetchStatus) {
        case te::RemoteFetchStatus::Pending:
            te::Log::debug("Latest Fetch call still pending.");
            break;
        case te::RemoteFetchStatus::Failure:
            if (info.lastFetchFailureReason == te::RemoteFailureReason::Throttled)
                te::Log::debug("Fetch throttled until {}", dateTimeText(info.throttledEndTimeMs));
            else if (info.lastFetchFailureReason == te::RemoteFailureReason::Error)
                te::Log::debug("Fetch failed for unknown reason");
            break;
        case te::RemoteFetchStatus::Success:
            // Activation is requested before the post, because the main thread may run ApplyData
            // as soon as it is queued and has to read the new values.
            service->activate();
            te::Dispatcher::post([self] {
                if (Custom_RemoteConfig* c = self.get()) c->ApplyData();
            });
            te::Log::debug("Remote data loaded and ready (last fetch time {}).", dateTimeText(info.fetchTimeMs));
            break;
        }
        // Stored before `done`, so a reader that sees done as true also sees the final state. It
        // does not mean the record has changed: ApplyData may still be waiting in the dispatcher.
        task->state = static_cast<int>(state);
        task->done = true;
    });
    return task;
}

// With GLOBAL set or no XML_CONSTANTS it returns before the update call as well, so subscribers
// hear nothing.
void Custom_RemoteConfig::ApplyData() {
    if (_DISABLE_MODE == DISABLE_MODE::GLOBAL) return;
    XML_CONSTANTS* x = XML_CONSTANTS::instance;
    if (!x) return;
    CONSTATNS& rec = x->VARIABLE;
    const te::RemoteValues& service = te::RemoteValues::current();
    // Only the applied keys of the table; a value out of range is logged and the field keeps its own.
    for (const Key& k : kKeys) {
        if (!k.applied) continue;
        if (const CONSTATNS::Field* f = CONSTATNS::findField(k.name)) {
            const te::NumberRange range = TuningOverride::rangeOf(k.name);
            if (f->type == CONSTATNS::FieldType::Float)
                TuningOverride::writeFloat(rec.*(f->f), service.getDouble(k.name), range, kSource, k.name);
            else if (f->type == CONSTATNS::FieldType::Int)
                TuningOverride::writeInt(rec.*(f->i), service.getLong(k.name), range, kSource, k.name);
        } else if (auto u = upgradeKey(k.name)) {
            float* target = upgradeTarget(rec, *u);
            if (!target) {
                te::Log::warning("{}: {} names upgrades entry {}, which the record does not have; skipped",
                                 kSource, k.name, u->entry);
                continue;
            }
            // The range is looked up by the field alone, so the same limits serve PRICE_MULTIPLIER
            // in the OFFLINE, COIN, FUEL and SPEED entries.
            TuningOverride::writeFloat(*target, service.getDouble(k.name), TuningOverride::rangeOf(u->field),
                                       kSource, k.name);
        }
    }
    // Re-applies the graphics profile and tells the settings' subscribers.
    x->OnRemoteConfigUpdate();
    // FREQUENCY_DURATION is a kNotApplied key, so this logs what the record holds from elsewhere,
    // not the fetched value.
    te::Log::debug("duration {}", rec.FREQUENCY_DURATION);
}

}  // namespace tessera
