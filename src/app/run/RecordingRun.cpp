#include "app/run/RecordingRun.h"

#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "app/recording/Replayer.h"
#include "app/run/DataFolderFiles.h"
#include "app/run/DataFolderLock.h"
#include "app/run/EconomyProbes.h"
#include "app/run/Paths.h"
#include "app/run/PlatformServices.h"
#include "app/run/TempFolder.h"
#include "app/run/TraceProbes.h"
#include "engine/core/FileBytes.h"
#include "engine/core/Scene.h"
#include "engine/platform/OutsideRecorder.h"
#include "engine/platform/WallClock.h"
#include "engine/platform/http/RecordingHttpClient.h"
#include "engine/platform/http/ReplayHttpClient.h"
#include "engine/platform/sqlite/SqliteSnapshot.h"
#include "engine/storage/PlayerPrefs.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace tessera {

namespace {

std::string readFile(const fs::path& p) {
    return te::readFileBytes(p).value_or(std::string());
}

// Files of the data folder that the "files" part holds: the game's own (DataFolderFiles) but for
// the SQLite stores (parts of their own, and the stored settings) and what SQLite keeps beside
// them, stores moved aside as damaged, the debug log (rewritten at every start, read by nobody),
// the run's lock file and half-written temporaries. Nothing else of the folder is recorded or replaced.
bool inFilesPart(const fs::path& rel) {
    const std::string name = rel.generic_string();
    if (!DataFolderFiles::isGameFile(name) || DataFolderFiles::isStoreFile(name)) return false;
    if (name.ends_with(".tmp") || name.find(".restore") != std::string::npos) return false;
    return !DataFolderFiles::isRunFile(name) && name.find("-damaged-") == std::string::npos;
}

// A name a recording may give a file of the data folder: relative, inside it, no "." or "..".
bool safeRelativePath(const std::string& n) {
    if (n.empty() || n.size() > 400 || n.find('\\') != std::string::npos || n.find('\0') != std::string::npos)
        return false;
    const fs::path p(n);
    if (p.is_absolute()) return false;
    for (const fs::path& part : p)
        if (part.empty() || part == "." || part == "..") return false;
    return true;
}

json saveDataFiles(const std::string& dataDir) {
    json files = json::object();
    std::error_code ec;
    if (dataDir.empty() || !fs::is_directory(dataDir, ec)) return files;
    // The game's files lie directly in the folder: its sub-folders are not looked into.
    for (auto it = fs::directory_iterator(dataDir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (it->is_symlink(ec) || !it->is_regular_file(ec)) continue;
        const fs::path rel = it->path().lexically_relative(dataDir);
        if (inFilesPart(rel))
            files[rel.generic_string()] = te::OutsideRecorder::bytesToJson(readFile(it->path()));
    }
    return files;
}

// The data folder's other files become exactly the recorded ones (none for an older recording).
bool restoreDataFiles(const json& snapshot, const std::string& dataDir, std::string& error) {
    const json files = snapshot.is_null() ? json::object() : snapshot;
    if (!files.is_object()) return error = "the data files are not an object of names and contents", false;
    std::error_code ec;
    for (const auto& [name, content] : files.items()) {
        if (!safeRelativePath(name) || !inFilesPart(fs::path(name)))
            return error = "the recording names a data file '" + name + "'", false;
        if (!content.is_string() && !(content.is_object() && content.contains("base64")))
            return error = "the data file '" + name + "' has no readable content", false;
        // A folder of the replay's data folder that leads elsewhere is not written through.
        for (fs::path at = fs::path(dataDir) / fs::path(name).parent_path(); at != fs::path(dataDir);
             at = at.parent_path())
            if (fs::is_symlink(at, ec))
                return error = "the data folder's " + at.string() + " is a link", false;
    }
    const json present = saveDataFiles(dataDir);
    for (const auto& [name, content] : present.items())
        if (!files.contains(name)) fs::remove(fs::path(dataDir) / name, ec);
    for (const auto& [name, content] : files.items()) {
        const fs::path target = fs::path(dataDir) / name;
        fs::create_directories(target.parent_path(), ec);
        // The replay's data folder is rebuilt from the recording each time: no folder flush.
        const te::WriteResult written = te::writeFileAtomically(
            target, te::OutsideRecorder::bytesFromJson(content), te::FolderSync::Skip);
        if (!written) return error = written.error(), false;
    }
    return true;
}

std::vector<std::pair<std::string, SnapshotPart>> builtInParts() {
    std::vector<std::pair<std::string, SnapshotPart>> parts;
    for (const std::string& file : PlatformServices::storeFiles()) {
        SnapshotPart p;
        p.save = [file](const std::string& dir) {
            return dir.empty() ? json() : te::SqliteSnapshot::save((fs::path(dir) / file).string());
        };
        p.restore = [file](const json& j, const std::string& dir, std::string& error) {
            return te::SqliteSnapshot::restore(j, (fs::path(dir) / file).string(),
                                               PlatformServices::storeSchema(file), error);
        };
        parts.emplace_back(file, std::move(p));
    }
    parts.emplace_back("files", SnapshotPart{saveDataFiles, restoreDataFiles});
    return parts;
}

std::vector<std::pair<std::string, SnapshotPart>>& snapshotParts() {
    static std::vector<std::pair<std::string, SnapshotPart>> parts = builtInParts();
    return parts;
}

// The folder the run keeps its stores in: the open stored settings' own, else the run's.
std::string runDataDir(const AppOptions& o) {
    if (te::PlayerPrefs::isOpen()) return fs::path(te::PlayerPrefs::path()).parent_path().string();
    return findDataDir(o);
}

json prefsSnapshot() {
    json out = json::array();
    for (const te::PlayerPrefs::Entry& e : te::PlayerPrefs::entries()) {
        json j{{"k", te::OutsideRecorder::bytesToJson(e.key)}};
        switch (e.type) {
            case te::PlayerPrefs::Type::Int:
                j["int"] = e.intValue;
                break;
            case te::PlayerPrefs::Type::Float:
                j["float"] = floatToJson(e.floatValue);
                break;
            case te::PlayerPrefs::Type::String:
                j["str"] = te::OutsideRecorder::bytesToJson(e.stringValue);
                break;
        }
        out.push_back(std::move(j));
    }
    return out;
}

// The stored settings the run starts from. A run that opens its store after the recording began
// gets it read here from the same folder.
json storedSettingsSnapshot(const AppOptions& o) {
    if (te::PlayerPrefs::isOpen()) return prefsSnapshot();
    const std::string dir = findDataDir(o);
    if (dir.empty() || !fs::exists(fs::path(dir) / te::PlayerPrefs::kFileName)) return prefsSnapshot();
    te::PlayerPrefs::open(dir);
    json snapshot = prefsSnapshot();
    te::PlayerPrefs::close();
    return snapshot;
}

bool restorePrefs(const json& snapshot, std::string& error) {
    te::PlayerPrefs::deleteAll();
    if (snapshot.is_null()) return true;
    if (!snapshot.is_array()) return error = "the stored-settings snapshot is not a list", false;
    // Capped as the stores' snapshots are: a recording is no way to fill the machine's memory.
    if (snapshot.size() > te::SqliteSnapshot::kMaxRows)
        return error = fmt::format("the stored-settings snapshot holds {} settings, more than the {} taken",
                                   snapshot.size(), te::SqliteSnapshot::kMaxRows),
               false;
    size_t bytes = 0;
    for (const json& e : snapshot) {
        const std::string key =
            e.is_object() && e.contains("k") ? te::OutsideRecorder::bytesFromJson(e["k"]) : "";
        float f = 0;
        if (key.empty()) return error = "a stored setting without a key: " + e.dump(), false;
        bytes +=
            key.size() +
            (e.contains("str") && e["str"].is_string() ? e["str"].get_ref<const std::string&>().size() : 0);
        if (bytes > te::SqliteSnapshot::kMaxBytes)
            return error =
                       fmt::format("the stored-settings snapshot holds more than {} bytes of keys and texts",
                                   te::SqliteSnapshot::kMaxBytes),
                   false;
        if (e.contains("int") && e["int"].is_number_integer())
            te::PlayerPrefs::setInt(key, static_cast<int>(e["int"].get<long long>()));
        else if (e.contains("float") && floatFromJson(e["float"], f))
            te::PlayerPrefs::setFloat(key, f);
        else if (e.contains("str"))
            te::PlayerPrefs::setString(key, te::OutsideRecorder::bytesFromJson(e["str"]));
        else
            return error = "the stored setting '" + key + "' has no readable value", false;
    }
    return true;
}

// A name a recording may give a scene data file: a plain *.json name, never a path.
bool safeDataName(const std::string& n) {
    return !n.empty() && n.size() < 200 && n.find('/') == std::string::npos &&
           n.find('\\') == std::string::npos && n[0] != '.' && n.ends_with(".json");
}

// The assets the replay reads: the shipped ones, with the scene data files the recording was made
// with in place of today's.
bool stageAssets(const AppOptions& o, const json& header, const fs::path& into, std::string& error) {
    const std::string shipped = findAssetsDir(o);
    std::error_code ec;
    fs::create_directories(into / "data", ec);
    if (ec) return error = "cannot create " + (into / "data").string() + ": " + ec.message(), false;
    if (!shipped.empty()) {
        for (const auto& entry : fs::directory_iterator(shipped, ec))
            if (entry.path().filename() != "data")
                fs::create_directory_symlink(entry.path(), into / entry.path().filename(), ec);
    }
    const json& files = header.contains("data") ? header["data"] : json::object();
    if (!files.is_object()) return error = "the recording's scene data is not an object of files", false;
    for (const auto& [name, content] : files.items()) {
        if (!safeDataName(name)) return error = "the recording names a scene data file '" + name + "'", false;
        const std::string bytes = te::OutsideRecorder::bytesFromJson(content);
        if (!shipped.empty() && readFile(fs::path(shipped) / "data" / name) != bytes)
            std::fprintf(stderr,
                         "tessera: replay: %s differs from the shipped one; the recorded copy is used\n",
                         name.c_str());
        std::ofstream out(into / "data" / name, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return error = "cannot write " + (into / "data" / name).string(), false;
    }
    return true;
}

}  // namespace

void addSnapshotPart(const std::string& name, SnapshotPart part) {
    for (auto& [n, p] : snapshotParts())
        if (n == name) return void(p = std::move(part));
    snapshotParts().emplace_back(name, std::move(part));
}

json makeRecordingHeader(const AppOptions& o) {
    json h;
    h["game"] = TESSERA_VERSION_STRING;
    h["width"] = o.width;
    h["height"] = o.height;
    h["frameMode"] = o.headless ? "fixed" : "window";
    if (o.headless) h["frameDt"] = floatToJson(o.frameDt);
    h["options"] = {{"autoplay", o.autoplay},
                    {"levels", o.levels},
                    {"seconds", floatToJson(o.seconds)},
                    {"catalog", o.catalogDir},
                    {"settingsServer", o.settingsServer},
                    {"remoteConfig", o.remoteConfig},
                    {"analyticsUrl", o.analyticsUrl},
                    {"language", o.language}};
    if (o.settingsVersion) h["options"]["settingsVersion"] = *o.settingsVersion;
    json data = json::object(), hashes = json::object();
    if (const std::string assets = findAssetsDir(o); !assets.empty()) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(fs::path(assets) / "data", ec)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            const std::string bytes = readFile(entry.path());
            const std::string name = entry.path().filename().string();
            data[name] = te::OutsideRecorder::bytesToJson(bytes);
            hashes[name] = fmt::format("{:08x}", crc32(bytes));
        }
    }
    h["data"] = std::move(data);
    h["dataCrc32"] = std::move(hashes);
    h["prefs"] = storedSettingsSnapshot(o);
    json parts = json::object();
    const std::string dataDir = runDataDir(o);
    for (const auto& [name, part] : snapshotParts())
        if (part.save) parts[name] = part.save(dataDir);
    h["snapshot"] = std::move(parts);
    return h;
}

// The recording HTTP client stays installed: it records nothing once the recorder is gone, and
// replacing it would cancel requests whose completions may still be queued for objects of the run.
RunRecording::~RunRecording() {
    m_recorder.reset();
}

std::unique_ptr<RunRecording> startRecording(const AppOptions& o, te::Scene& scene, std::string& error,
                                             std::shared_ptr<te::HttpClient> http) {
    if (o.record.empty()) return nullptr;
    auto writer = RecordingWriter::create(o.record, error);
    if (!writer) return nullptr;
    if (!http) http = te::HttpClient::makePlatformClient();
    auto run = std::unique_ptr<RunRecording>(new RunRecording);
    run->m_recorder = Recorder::start(scene, std::move(*writer), makeRecordingHeader(o));
    if (!run->m_recorder->ok()) {
        error = "cannot write the recording " + o.record;
        return nullptr;
    }
    te::HttpClient::setShared(std::make_shared<te::RecordingHttpClient>(std::move(http)));
    return run;
}

std::unique_ptr<FrameTracer> startTrace(const AppOptions& o, te::Scene& scene, std::string& error) {
    if (o.trace.empty()) return nullptr;
    TraceProbes::addGameProbes();
    TraceProbes::addGenericProbes();
    addEconomyProbes();
    return FrameTracer::start(scene, o.trace, error);
}

RunCapture startCapture(const AppOptions& o, te::Scene& scene) {
    RunCapture c;
    std::string error;
    c.recording = startRecording(o, scene, error);
    if (error.empty()) c.trace = startTrace(o, scene, error);
    if (!error.empty()) {
        std::fprintf(stderr, "tessera: %s\n", error.c_str());
        c.ok = false;
    }
    return c;
}

namespace {

int replayRecording(const AppOptions& options, const SessionBuilder& build) {
    const Recording rec = Recording::load(options.replay);
    if (rec.problem != Recording::Problem::None && rec.problem != Recording::Problem::Truncated) {
        std::fprintf(stderr, "tessera: replay: %s\n", rec.message.c_str());
        return 1;
    }
    if (rec.header.is_null()) {  // truncated inside the header: nothing to replay
        std::fprintf(stderr, "tessera: replay: %s\n", rec.message.c_str());
        return 1;
    }

    AppOptions o = options;
    o.headless = true;
    o.autoplay = false;  // the bot's touches are in the recording
    o.record.clear();
    // Read as they were written: a side beyond an int is reported as itself, not wrapped.
    const double width = rec.header.value("width", static_cast<double>(o.width)),
                 height = rec.header.value("height", static_cast<double>(o.height));
    auto validSide = [](double side) {
        return side >= kMinScreenSide && side <= kMaxScreenSide && side == std::floor(side);
    };
    if (!validSide(width) || !validSide(height)) {
        std::fprintf(stderr,
                     "tessera: replay: %s: the header's screen size %sx%s is not valid (each side a whole "
                     "number of pixels from %d to %d)\n",
                     options.replay.c_str(), rec.header.value("width", json(o.width)).dump().c_str(),
                     rec.header.value("height", json(o.height)).dump().c_str(), kMinScreenSide,
                     kMaxScreenSide);
        return 1;
    }
    o.width = static_cast<int>(width);
    o.height = static_cast<int>(height);
    if (rec.header.contains("frameDt")) floatFromJson(rec.header["frameDt"], o.frameDt);
    if (!(o.frameDt >= kMinFrameDt && o.frameDt <= kMaxFrameDt)) {
        std::fprintf(stderr, "tessera: replay: %s: the header's frame time %g s is not from %g to %g\n",
                     options.replay.c_str(), static_cast<double>(o.frameDt), kMinFrameDt, kMaxFrameDt);
        return 1;
    }
    // Options that change what the game asks for: the replay must send the same requests.
    if (const json& ro = rec.header.contains("options") ? rec.header["options"] : json(); ro.is_object()) {
        if (o.catalogDir.empty()) o.catalogDir = ro.value("catalog", "");
        o.settingsServer = ro.value("settingsServer", "");
        o.remoteConfig = ro.value("remoteConfig", "");
        o.analyticsUrl = ro.value("analyticsUrl", "");
        o.language = ro.value("language", "");
        if (ro.contains("settingsVersion") && ro["settingsVersion"].is_number_integer())
            o.settingsVersion = ro["settingsVersion"].get<int>();
        else
            o.settingsVersion.reset();
    }

    const TempFolder scratchFolder("tessera-replay");  // goes after the clean-up below
    const std::string scratch = scratchFolder.path().string();
    if (scratch.empty()) {
        std::fprintf(stderr, "tessera: replay: cannot create a temporary folder\n");
        return 1;
    }
    // Declared before the clean-up, so the stores are closed before the folder is let go.
    std::shared_ptr<DataFolderLock> folderLock;
    struct Cleanup {
        ~Cleanup() {
            te::PlayerPrefs::close();
            te::OutsideRecorder::stop();
            te::HttpClient::setShared(nullptr);
            te::WallClock::pin(std::nullopt);
        }
    } cleanup;

    std::string error;
    if (!stageAssets(options, rec.header, fs::path(scratch) / "assets", error)) {
        std::fprintf(stderr, "tessera: replay: %s: %s\n", options.replay.c_str(), error.c_str());
        return 1;
    }
    o.assetsDir = (fs::path(scratch) / "assets").string();
    o.dataDir = options.dataDir.empty() ? (fs::path(scratch) / "data").string() : options.dataDir;
    // The replay replaces the folder's stores and files: one that holds anything else is someone's.
    if (const std::string foreign = DataFolderFiles::firstForeignEntry(o.dataDir); !foreign.empty()) {
        std::fprintf(stderr,
                     "tessera: replay: --data-dir %s holds '%s', which is not the game's; a replay replaces "
                     "the data folder's contents, so give it an empty folder\n",
                     o.dataDir.c_str(), foreign.c_str());
        return 1;
    }
    const std::string dataDir = findDataDir(o);
    if (dataDir.empty()) return 1;
    // The folder is taken before the recording's stores replace its own: beside a game on it, the
    // replay changes nothing and ends as a second game would. Its session goes on under this lock.
    bool inUse = false;
    folderLock = DataFolderLock::take(dataDir, error, inUse);
    if (!folderLock) {
        std::fprintf(stderr, "tessera: replay: %s\n", error.c_str());
        return inUse ? DataFolderLock::kFolderInUseExit : 1;
    }
    const auto opened = te::PlayerPrefs::open(dataDir);
    if (!opened.ok) {
        std::fprintf(stderr, "tessera: replay: cannot open the stored settings in %s: %s\n", dataDir.c_str(),
                     opened.message.c_str());
        return 1;
    }
    if (!restorePrefs(rec.header.value("prefs", json()), error)) {
        std::fprintf(stderr, "tessera: replay: %s: %s\n", options.replay.c_str(), error.c_str());
        return 1;
    }
    te::PlayerPrefs::save();
    // Every part, also those the recording lacks (older recordings): a missing part is an empty store.
    const json& snapshot = rec.header.contains("snapshot") ? rec.header["snapshot"] : json::object();
    if (!snapshot.is_object()) {
        std::fprintf(stderr, "tessera: replay: %s: the header's snapshot is not an object\n",
                     options.replay.c_str());
        return 1;
    }
    for (const auto& [name, part] : snapshotParts()) {
        if (!part.restore) continue;
        if (!part.restore(snapshot.contains(name) ? snapshot[name] : json(), dataDir, error)) {
            std::fprintf(stderr, "tessera: replay: %s: snapshot part '%s': %s\n", options.replay.c_str(),
                         name.c_str(), error.c_str());
            return 1;
        }
    }

    te::OutsideRecorder::startReplay();
    auto http = std::make_shared<te::ReplayHttpClient>();
    te::HttpClient::setShared(http);
    te::WallClock::pin(rec.header.value("startWallMs", int64_t{0}));

    int frames = 0, divergences = 0;
    double simSeconds = 0;
    {
        te::Scene scene;
        scene.input().screenWidth = o.width;
        scene.input().screenHeight = o.height;
        auto tracer = startTrace(o, scene, error);
        if (!o.trace.empty() && !tracer) {
            std::fprintf(stderr, "tessera: replay: %s\n", error.c_str());
            return 1;
        }
        Replayer::feedSetup(rec);
        std::shared_ptr<void> session = build(scene, o);
        if (!session) return 1;
        Replayer replayer(scene, rec, http);
        replayer.runToEnd();
        session.reset();
        frames = replayer.framesReplayed();
        divergences = replayer.divergences() + http->mismatches();
        simSeconds = scene.clock().realtime;
    }
    std::printf("replayed %d frames of %s, sim_s=%.3f\n", frames, options.replay.c_str(), simSeconds);
    if (divergences) {
        // A replay that went elsewhere reproduces nothing: whoever runs it must not take it as the bug.
        std::fprintf(stderr,
                     "tessera: replay: %s: %d frames or requests differed from the recording (see the log); "
                     "the replay did not follow it\n",
                     options.replay.c_str(), divergences);
        return 1;
    }
    if (rec.problem == Recording::Problem::Truncated) {
        std::fprintf(stderr, "tessera: replay: %s\n", rec.message.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int runReplay(const AppOptions& options, const SceneBuilder& build) {
    return runReplayOf(options, [&build](te::Scene& scene, const AppOptions& o) -> std::shared_ptr<void> {
        build(scene, o);
        return std::make_shared<int>(0);
    });
}

int runReplayOf(const AppOptions& options, const SessionBuilder& build) {
    try {
        return replayRecording(options, build);
    } catch (const nlohmann::json::exception& e) {
        // The header's fields come from a file: one of the wrong type ends the replay, not the program.
        std::fprintf(stderr, "tessera: replay: %s: the recording's header is malformed: %s\n",
                     options.replay.c_str(), e.what());
        return 1;
    }
}

}  // namespace tessera
