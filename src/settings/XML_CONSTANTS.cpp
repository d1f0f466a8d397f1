#include "settings/XML_CONSTANTS.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/SignedFiles.h"
#include "engine/storage/PlayerPrefs.h"
#include "settings/Quality_Manager.h"

namespace tessera {

namespace fs = std::filesystem;

XML_CONSTANTS* XML_CONSTANTS::instance = nullptr;
int XML_CONSTANTS::lastCheckedVerion = 1;
XML_CONSTANTS::ON_XML_LOADED XML_CONSTANTS::on_XML_Loaded;

namespace {

te::StaticReset s_reset([] {
    XML_CONSTANTS::instance = nullptr;
    XML_CONSTANTS::lastCheckedVerion = 1;
    XML_CONSTANTS::on_XML_Loaded.clear();
});

constexpr const char* kVersionKey = "lastCheckedVerion";

}  // namespace

void XML_CONSTANTS::Awake() {
    instance = this;
    if (_DISABLE_MODE == DISABLE_MODE::MOBILE || _DISABLE_MODE == DISABLE_MODE::GLOBAL)
        isServerEnabled = false;
    filename = projectname + "_XML_CONSTANTS_Android.xml";
    exportPath = appDataPath + "//XML//Export//" + filename;
    persistantPath =
        persistentDataPath.empty() ? filename : (fs::path(persistentDataPath) / filename).string();
    serverpath = dmain + filename;
    if (isServerEnabled) startRoutine(LoadXML_Setting());
}

void XML_CONSTANTS::Start() {
    te::Log::debug("{}", persistantPath);
    std::error_code ec;
    if (!fs::exists(persistantPath, ec) || !isServerEnabled || isAppUpdated()) {
        invoke("XmlUpdate", 0.02f, [this] { XmlUpdate(); });
        return;
    }
    // A cached copy that does not read is ignored: the built-in record stays, unannounced; only the
    // log tells why the cached values are not in force.
    auto cached = XMLOp::Deserialize<CONSTATNS>(persistantPath);
    if (!cached) {
        te::Log::warning("settings: the cached settings file is ignored: {}", cached.error.message());
        return;
    }
    VARIABLE = std::move(*cached.value);
    XmlUpdate();
}

void XML_CONSTANTS::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void XML_CONSTANTS::XmlUpdate() {
    if (!on_XML_Loaded.empty()) on_XML_Loaded.invoke();
}

void XML_CONSTANTS::OnRemoteConfigUpdate() {
    applyQualityProfile();
    XmlUpdate();
}

// Remote values may change what the profile depends on (the scooper reads the physics step).
void XML_CONSTANTS::applyQualityProfile() {
    if (Quality_Manager::instance) Quality_Manager::instance->UpdateProfile();
}

bool XML_CONSTANTS::isAppUpdated() {
    lastCheckedVerion = te::PlayerPrefs::getInt(kVersionKey, lastCheckedVerion);
    if (lastCheckedVerion == currentVersion) return false;
    te::Log::debug("App is updated");
    // Stored only after the next successful download, so the old cached copy stays unused till then.
    lastCheckedVerion = currentVersion;
    return true;
}

te::Routine XML_CONSTANTS::LoadXML_Setting() {
    // Request serverpath; the answer comes back on the main thread in a later frame.
    te::Log::debug("{}", serverpath);
    auto reply = std::make_shared<std::optional<te::HttpResponse>>();
    te::HttpRequest request;
    request.url = serverpath;
    request.maxBodyBytes = te::kSettingsAnswerCap;
    te::HttpClient::shared().send(std::move(request), [reply](const te::HttpResponse& r) { *reply = r; });
    // A named awaitable: GCC 12 can destroy a temporary in a co_await expression twice.
    te::WaitUntil answered = te::until([reply] { return reply->has_value(); });
    co_await answered;
    const te::HttpResponse& response = **reply;

    // No answer, or an error status: the cached copy stays in use.
    if (response.status == 0 || response.status >= 400) {
        te::Log::debug("null error server");
        if (!response.error.empty()) te::Log::warning("settings: {}: {}", serverpath, response.error);
        co_return;
    }
    // A page instead of a settings file, or nothing at all.
    const std::string& text = response.body;
    if (text.empty() || text.find("DOCTYPE") != std::string::npos) {
        te::Log::debug("no date error server");
        co_return;
    }
    // Only the team's file counts: a file without the team's signature beside it is refused.
    if (te::SignedFiles::required()) {
        auto sigReply = std::make_shared<std::optional<te::HttpResponse>>();
        te::HttpClient::shared().send(te::SignedFiles::signatureRequest(serverpath),
                                      [sigReply](const te::HttpResponse& r) { *sigReply = r; });
        te::WaitUntil signatureCame = te::until([sigReply] { return sigReply->has_value(); });
        co_await signatureCame;
        if (const std::string why = te::SignedFiles::checkAnswer(text, **sigReply); !why.empty()) {
            te::Log::warning("settings: the download of {} is refused, {}; the cached copy stays in use",
                             serverpath, why);
            co_return;
        }
    }
    // Parse first: a response that does not read must not replace a good cached copy.
    te::Log::debug("Loaded From Server ");
    auto loaded = XMLOp::DeserializeText(text, serverpath);
    if (!loaded) {
        // The live record, the cached copy and the stored version stay as they were.
        te::Log::debug("xml error server{}", loaded.error.message());
        co_return;
    }
    const te::WriteResult cached = te::writeFileAtomically(persistantPath, text);
    VARIABLE = std::move(*loaded.value);
    if (cached)
        te::PlayerPrefs::setInt(kVersionKey, lastCheckedVerion);
    else  // the cache still holds an older copy: do not vouch for it under this version
        te::Log::warning("settings: the downloaded copy could not be cached: {}", cached.error());
    XmlUpdate();
}

std::optional<XmlError> XML_CONSTANTS::Export() {
    std::error_code ec;
    fs::create_directories(fs::path(exportPath).parent_path(), ec);
    return Export_XML(exportPath);
}

std::optional<XmlError> XML_CONSTANTS::Export_XML(const std::string& path) {
    return XMLOp::Serialize(VARIABLE, path);
}

}  // namespace tessera
