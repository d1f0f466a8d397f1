/*
 * Turns the remote tuning JSON into a checked RemoteTuningData and copies the two disable modes
 * onto their components. load() and parse() differ only in where the document comes from; both go
 * through read(), which reads each section, reports bad values to the document and lets finish()
 * make the result.
 */
#include "settings/RemoteTuningData.h"

#include "engine/data/DataDocument.h"
#include "engine/data/DataSection.h"
#include "engine/platform/HttpClient.h"
#include "settings/Custom_AB_Test.h"
#include "settings/Custom_RemoteConfig.h"

namespace tessera {

namespace {

using Mode = XML_CONSTANTS::DISABLE_MODE;

void readMode(te::DataSection& s, Mode& into) {
    s.member<Mode>("_DISABLE_MODE", into,
                   {{"NONE", Mode::NONE}, {"EDITOR", Mode::EDITOR}, {"MOBILE", Mode::MOBILE}, {"GLOBAL", Mode::GLOBAL}});
}

te::DataResult<RemoteTuningData> read(te::DataDocument doc) {
    RemoteTuningData d;
    te::DataSection root = doc.root();
    te::DataSection rc = root.section("Custom_RemoteConfig");
    readMode(rc, d.remoteConfigMode);
    rc.text("address", d.address);
    // Empty is the default and stands for no address, so only a non-empty text has to have the
    // http or https form.
    if (!d.address.empty() && !te::isHttpAddress(d.address))
        rc.fail("address", "an http:// or https:// address, or \"\" for none");
    rc.onlyKnownKeys();
    te::DataSection ab = root.section("Custom_AB_Test");
    readMode(ab, d.abTestMode);
    ab.onlyKnownKeys();
    root.onlyKnownKeys();
    return doc.finish(std::move(d));
}

}  // namespace

te::DataResult<RemoteTuningData> RemoteTuningData::load(const std::string& path) {
    return read(te::DataDocument::load(path));
}

te::DataResult<RemoteTuningData> RemoteTuningData::parse(std::string_view text, std::string source) {
    return read(te::DataDocument::parse(text, std::move(source)));
}

// Only the mode is copied; the address stays in this struct.
void RemoteTuningData::applyTo(Custom_RemoteConfig& c) const {
    c._DISABLE_MODE = remoteConfigMode;
}

void RemoteTuningData::applyTo(Custom_AB_Test& c) const {
    c._DISABLE_MODE = abTestMode;
}

}  // namespace tessera
