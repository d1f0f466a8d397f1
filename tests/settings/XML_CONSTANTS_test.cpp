/*
 * Runs the XML_CONSTANTS component through whole launches and checks which settings record it ends
 * up with: the built-in one, the cached copy or a download. A launch announces the cached copy at
 * once if it is readable and the stored version matches; otherwise the built-in record follows
 * after a short delay, unless the cached copy proved unreadable. A download is taken only after
 * its signature has arrived and been verified, and it then replaces the record, the cache file and
 * the stored version together. The fixture uses a real HTTP client against a loopback server,
 * while the last test scripts the answers by hand. Preferences, cache folder and server outlive a
 * single launch, so one test can play several in a row.
 */
#include "settings/XML_CONSTANTS.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/SceneRunner.h"
#include "engine/core/Time.h"
#include "engine/platform/http/CurlHttpClient.h"
#include "engine/platform/http/ScriptedHttpClient.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/LoopbackServer.h"
#include "support/TempDir.h"
#include "support/TestSigner.h"

using namespace tessera;

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr const char* kPath = "/GameManager/XmlResponse/";
constexpr const char* kFile = "gorvixDemo_XML_CONSTANTS_Android.xml";

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
void writeAll(const fs::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
}

// The exact bytes matter, not just the XML: the signature is made over this text, and the cache
// file is compared with it character by character.
std::string settingsFile(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<CONSTATNS>" + body + "</CONSTATNS>\n";
}

// One launch of the component against a loopback settings server.
class XmlConstantsLaunch : public ::testing::Test {
protected:
    // The handlers are registered before the server starts and read the fixture's members when a
    // request comes in. A test therefore chooses status, body and signature before the launch
    // whose request should see them.
    void SetUp() override {
        te::PlayerPrefs::deleteAll();
        m_client = std::make_shared<te::CurlHttpClient>();
        te::HttpClient::setShared(m_client);
        server.server.Get(std::string(kPath) + kFile,
                          [this](const httplib::Request&, httplib::Response& res) {
                              ++hits;
                              // A held request stays open until server.release() is called, which
                              // lets a test look at the game while the download is still pending.
                              if (holdAnswer) server.hold();
                              res.status = status;
                              res.set_content(body, "text/xml");
                          });
        server.server.Get(std::string(kPath) + kFile + ".sig",
                          [this](const httplib::Request&, httplib::Response& res) {
                              res.status = signatureStatus;
                              // With no signature set, the current body is signed on the fly, so
                              // tests that are not about signatures get a matching one for
                              // whatever they serve.
                              res.set_content(signature ? *signature : signer.sign(body), "text/plain");
                          });
        signer.trustHere();
        server.start();
    }
    void TearDown() override {
        // The scene goes before the client, so no component is left to send requests or take
        // answers while the client is being shut down.
        runner.reset();
        te::HttpClient::setShared(nullptr);
        m_client.reset();
        te::PlayerPrefs::deleteAll();
    }

    // Creates the component as the scene builder does: fields first, then activation.
    XML_CONSTANTS& launch(std::function<void(XML_CONSTANTS&)> configure = {}) {
        // Each frame lasts 0.01 s of game time; the timing and frame count checks below depend on
        // this step.
        runner = std::make_unique<te::SceneRunner>(0.01f);
        te::GameObject& go = runner->scene().createObject("XML_CONSTANTS");
        go.setActive(false);
        auto& x = go.addComponent<XML_CONSTANTS>();
        x.dmain = server.url(kPath);
        x.isServerEnabled = true;
        x.persistentDataPath = data.str();
        x.VARIABLE.BONUS_SCALE = 2;  // a scene value, distinct from the constructor default
        // Runs after the defaults above and before activation, so a test can override any of them
        // and the component still sees the final values when it starts.
        if (configure) configure(x);
        // The record is copied into the note at the moment of the announcement, so later changes
        // to VARIABLE do not alter what was noted.
        XML_CONSTANTS::on_XML_Loaded += [this] {
            notes.push_back({te::Time::time(), XML_CONSTANTS::instance->VARIABLE});
        };
        go.setActive(true);
        return x;
    }
    // Lets the download (if any) finish and the scene take its answer.
    void settle() {
        // Must come before the waiting, since a held request would otherwise never complete and
        // the wait would run into its 10 s limit.
        server.release();
        // The file, then its signature: two answers, each taken in a later frame.
        for (int i = 0; i < 3; ++i) {
            // Waiting returns true at once when nothing is in flight, so the loop also suits
            // launches that send fewer requests than it has rounds. A failed ASSERT here leaves
            // only settle, not the calling test.
            ASSERT_TRUE(m_client->waitForCompletions(10s));
            runner->runFor(0.1f);
        }
    }
    fs::path cache() const { return data / kFile; }

    struct Note {
        float time;
        CONSTATNS record;
    };
    te::testing::TempDir data;
    // Atomic because the server's handler uses these two from its own thread while the test reads
    // or changes them.
    std::atomic<int> hits = 0;
    std::atomic<bool> holdAnswer = false;
    int status = 200;
    std::string body;
    int signatureStatus = 200;
    std::optional<std::string> signature;  // the signature served; by default the team's of `body`
    te::testing::TestSigner signer;
    std::unique_ptr<te::SceneRunner> runner;
    std::vector<Note> notes;
    std::shared_ptr<te::CurlHttpClient> m_client;
    te::testing::LoopbackServer server;  // last: it goes first, before what its handler reads
};

}  // namespace

TEST_F(XmlConstantsLaunch, FirstLaunchAnnouncesTheBuiltInRecordThenTheDownload) {
    body = settingsFile("<FUEL_BASE>7</FUEL_BASE>");
    holdAnswer = true;
    XML_CONSTANTS& x = launch();
    EXPECT_EQ(x.filename, kFile);
    EXPECT_EQ(x.serverpath, server.url(kPath) + kFile);
    EXPECT_EQ(x.persistantPath, cache().string());

    runner->step();
    const float started = te::Time::time();
    runner->runFor(0.2f);
    ASSERT_EQ(notes.size(), 1u);
    // With frames of 0.01 s this window admits the second or third frame after the first step. The
    // 1e-4 allows for rounding in the summed float times.
    EXPECT_GE(notes[0].time - started, 0.02f - 1e-4f);
    EXPECT_LE(notes[0].time - started, 0.03f + 1e-4f);
    EXPECT_EQ(notes[0].record.BONUS_SCALE, 2);
    EXPECT_FALSE(fs::exists(cache()));

    te::LogCapture log;
    settle();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_TRUE(log.contains("Loaded From Server "));
    EXPECT_EQ(x.VARIABLE.FUEL_BASE, 7);
    // The scene had set 2. The download replaces the whole record and is not merged into it, so an
    // element the file lacks falls back to 1.4 and not to the scene's value.
    EXPECT_EQ(x.VARIABLE.BONUS_SCALE, 1.4f) << "a missing element takes the constructor default";
    EXPECT_EQ(readAll(cache()), body);
    EXPECT_FALSE(fs::exists(cache().string() + ".tmp"));
    EXPECT_EQ(te::PlayerPrefs::getInt("lastCheckedVerion", -1), 1);
    // Only the handler for the settings file counts, so the request for its signature does not
    // show up here.
    EXPECT_EQ(hits.load(), 1);
}

TEST_F(XmlConstantsLaunch, AnswersThatAreNotSettingsChangeNothingOnDiskOrInMemory) {
    const std::string good = settingsFile("<FUEL_BASE>3</FUEL_BASE>");
    struct Case {
        const char* name;
        int status;
        std::string body;
        const char* log;
    } cases[] = {
        {"page", 200, "<!DOCTYPE html><html><body>maintenance</body></html>", "no date error server"},
        {"doctype anywhere", 200, settingsFile("<!-- DOCTYPE --><FUEL_BASE>9</FUEL_BASE>"),
         "no date error server"},
        {"empty", 200, "", "no date error server"},
        {"malformed", 200, "<CONSTATNS><FUEL_BASE>9</FUEL_BASE>", "xml error server"},
        {"bad value", 200, settingsFile("<FUEL_BASE>abc</FUEL_BASE>"), "xml error server"},
        {"value outside its bounds", 200,
         settingsFile("<MIN_CUBE_MAGNETISM>-2147483648</MIN_CUBE_MAGNETISM>"), "xml error server"},
        {"other root", 200, "<Settings/>", "xml error server"},
        {"not found", 404, settingsFile("<FUEL_BASE>9</FUEL_BASE>"), "null error server"},
        {"server error", 500, "", "null error server"},
        // Well-formed, but past the settings file's cap: refused while it arrives.
        {"over the cap", 200,
         settingsFile("<FUEL_BASE>9</FUEL_BASE><!--" + std::string(te::kSettingsAnswerCap, '-') + "-->"),
         "the answer is larger than 1048576 bytes"},
    };
    // Every case starts from a valid cached copy with FUEL_BASE 3, while the refused bodies that
    // hold a usable number say 9, so a value that slipped through would be seen. In the case over
    // the cap the padding alone is as long as the cap, and the tags push the body past it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        status = c.status;
        body = c.body;
        writeAll(cache(), good);
        // The stored version has to match the component's, or the cached copy would be passed over
        // and the note expected after the first step would not come from it.
        te::PlayerPrefs::setInt("lastCheckedVerion", 1);
        te::LogCapture log;
        XML_CONSTANTS& x = launch();
        runner->step();
        ASSERT_EQ(notes.size(), 1u) << "the cached copy is announced at once";
        EXPECT_EQ(x.VARIABLE.FUEL_BASE, 3);
        settle();
        EXPECT_TRUE(log.contains(c.log));
        // This forbids the line only for the 404 and 500 cases; with status 200 it passes whether
        // or not the line was logged.
        EXPECT_FALSE(log.contains("Loaded From Server ") && c.status != 200);
        EXPECT_EQ(notes.size(), 1u);
        EXPECT_EQ(x.VARIABLE.FUEL_BASE, 3);
        EXPECT_EQ(readAll(cache()), good) << "the good cached copy survives";
        EXPECT_FALSE(fs::exists(cache().string() + ".tmp"));
        // The notes belong to the fixture and survive a new launch, so they are emptied for the
        // next case to count from zero.
        notes.clear();
    }
    // The error line carries the reader's message, and nothing is stored.
    te::LogCapture log;
    status = 200;
    body = settingsFile("<FUEL_BASE>abc</FUEL_BASE>");
    launch();
    settle();
    // The expected line is built by running the same reader on the same body with the URL as its
    // file name, so the test follows any change in the reader's wording.
    const std::string line =
        "xml error server" + XMLOp::DeserializeText(body, server.url(kPath) + kFile).error.message();
    EXPECT_TRUE(log.contains(line)) << line << "\n" << ::testing::PrintToString(log.lines());
    EXPECT_EQ(te::PlayerPrefs::getInt("lastCheckedVerion", -1), 1);
}

TEST_F(XmlConstantsLaunch, AFileWithoutTheTeamsSignatureIsRefusedAndTheCachedCopyStays) {
    const std::string good = settingsFile("<FUEL_BASE>3</FUEL_BASE>");
    const std::string tampered = settingsFile("<FUEL_BASE>9</FUEL_BASE>");
    // A second signer with its own key. trustHere is called only for the fixture's signer, so what
    // this one signs must be refused even though it fits the body.
    te::testing::TestSigner stranger;
    struct Case {
        const char* name;
        int signatureStatus;
        std::optional<std::string> signature;
        const char* log;
    } cases[] = {
        {"changed after signing", 200, signer.sign(good), "the signature does not match"},
        {"signed by someone else", 200, stranger.sign(tampered), "the signature does not match"},
        {"no signature file", 404, std::string("not found"), "its signature could not be fetched (HTTP 404)"},
        {"garbage signature", 200, std::string("<html>"), "the signature file holds no signature"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        body = tampered;
        signatureStatus = c.signatureStatus;
        signature = c.signature;
        writeAll(cache(), good);
        te::PlayerPrefs::setInt("lastCheckedVerion", 1);
        te::LogCapture log;
        XML_CONSTANTS& x = launch();
        settle();
        EXPECT_TRUE(log.contains(c.log)) << ::testing::PrintToString(log.lines());
        // Checked in addition to the specific reason, because each refusal has to end the same
        // way, with the cached copy still in use.
        EXPECT_TRUE(log.contains("the cached copy stays in use"));
        EXPECT_EQ(x.VARIABLE.FUEL_BASE, 3);
        EXPECT_EQ(readAll(cache()), good);
        notes.clear();
    }
}

TEST_F(XmlConstantsLaunch, AnUnreadableCachedCopyIsIgnoredWithALogLineNamingIt) {
    // The last entry is one byte longer than the cap, which shows that the size limit applies to
    // the cached file as well as to downloads.
    const std::string cases[] = {settingsFile("<FUEL_BASE>abc</FUEL_BASE>"), "<CONSTATNS><FUEL_BASE>",
                                 std::string(te::kSettingsAnswerCap + 1, ' ')};
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad.substr(0, 40));
        writeAll(cache(), bad);
        te::PlayerPrefs::setInt("lastCheckedVerion", 1);
        // Holding the answer keeps the download out of the picture, so the log and the record show
        // only what the cached copy caused.
        holdAnswer = true;
        te::LogCapture log;
        XML_CONSTANTS& x = launch();
        runner->step();
        const std::string line =
            "settings: the cached settings file is ignored: " + XMLOp::Deserialize<CONSTATNS>(cache().string()).error.message();
        EXPECT_TRUE(log.contains(line)) << line << "\n" << ::testing::PrintToString(log.lines());
        EXPECT_TRUE(notes.empty()) << "the built-in record stays, unannounced";
        EXPECT_EQ(x.VARIABLE.BONUS_SCALE, 2);
        EXPECT_EQ(readAll(cache()), bad) << "left in place for the next download to replace";
        // The scene ends first, so the released answer finds no component that could store it.
        // Waiting for the request to finish keeps it from running on into the next case.
        runner.reset();
        holdAnswer = false;
        server.release();
        ASSERT_TRUE(m_client->waitForCompletions(10s));
        notes.clear();
    }
}

TEST_F(XmlConstantsLaunch, ACachedCopyWithAValueOutsideItsBoundsIsRefusedWhole) {
    const std::string cached =
        settingsFile("<FUEL_BASE>3</FUEL_BASE><MIN_CUBE_MAGNETISM>-2147483648</MIN_CUBE_MAGNETISM>");
    writeAll(cache(), cached);
    te::PlayerPrefs::setInt("lastCheckedVerion", 1);
    // A 404 leaves the record as it was, so the values checked below can come only from the cached
    // copy or the built-in record. The cached FUEL_BASE of 3 is valid by itself, yet must not be
    // taken.
    status = 404;
    XML_CONSTANTS& x = launch();
    settle();
    EXPECT_EQ(x.VARIABLE.FUEL_BASE, 100) << "the built-in record stays, not a part of the file";
    EXPECT_EQ(x.VARIABLE.MIN_CUBE_MAGNETISM, 5);
    EXPECT_EQ(x.VARIABLE.BONUS_SCALE, 2);
}

TEST_F(XmlConstantsLaunch, ServerOffMakesNoRequestAndIgnoresTheCachedCopy) {
    writeAll(cache(), settingsFile("<FUEL_BASE>3</FUEL_BASE>"));
    const std::function<void(XML_CONSTANTS&)> offs[] = {
        [](XML_CONSTANTS& x) { x.isServerEnabled = false; },
        [](XML_CONSTANTS& x) { x._DISABLE_MODE = XML_CONSTANTS::DISABLE_MODE::MOBILE; },
        [](XML_CONSTANTS& x) { x._DISABLE_MODE = XML_CONSTANTS::DISABLE_MODE::GLOBAL; },
    };
    for (size_t i = 0; i < std::size(offs); ++i) {
        SCOPED_TRACE(i);
        XML_CONSTANTS& x = launch(offs[i]);
        // The fixture turns the server on for every launch, so in the MOBILE and GLOBAL cases it
        // is the component itself that has cleared this flag.
        EXPECT_FALSE(x.isServerEnabled);
        runner->runFor(0.5f);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(x.VARIABLE.FUEL_BASE, 100);
        EXPECT_EQ(x.VARIABLE.BONUS_SCALE, 2);
        // With a limit of 0 ms this succeeds only if no request is open at this moment; the hit
        // counter after the loop covers requests that have already been answered.
        EXPECT_TRUE(m_client->waitForCompletions(0ms)) << "no request was sent";
        notes.clear();
    }
    EXPECT_EQ(hits.load(), 0);
    // EDITOR leaves the download on.
    launch([](XML_CONSTANTS& x) { x._DISABLE_MODE = XML_CONSTANTS::DISABLE_MODE::EDITOR; });
    settle();
    EXPECT_EQ(hits.load(), 1);
}

TEST_F(XmlConstantsLaunch, ANewSettingsVersionIgnoresTheCacheUntilADownloadIsStored) {
    writeAll(cache(), settingsFile("<FUEL_BASE>3</FUEL_BASE>"));
    te::PlayerPrefs::setInt("lastCheckedVerion", 1);
    status = 503;
    te::LogCapture log;
    // The component now has version 2 while 1 is stored, so the cached FUEL_BASE of 3 must be
    // ignored even though the file itself is readable.
    XML_CONSTANTS& x = launch([](XML_CONSTANTS& c) { c.currentVersion = 2; });
    settle();
    EXPECT_TRUE(log.contains("App is updated"));
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(x.VARIABLE.FUEL_BASE, 100) << "built-in record, not the cached copy";
    EXPECT_EQ(te::PlayerPrefs::getInt("lastCheckedVerion", -1), 1) << "stored only after a download";

    // The next launch under the same version downloads, and only then vouches for the cache.
    status = 200;
    body = settingsFile("<FUEL_BASE>8</FUEL_BASE>");
    notes.clear();
    launch([](XML_CONSTANTS& c) { c.currentVersion = 2; });
    settle();
    // The failed download left version 1 stored, so this launch passes over the cache again: one
    // note for the built-in record and one for the download.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(te::PlayerPrefs::getInt("lastCheckedVerion", -1), 2);

    // Third launch: versions match, the cached copy is announced at once.
    status = 404;
    notes.clear();
    XML_CONSTANTS& third = launch([](XML_CONSTANTS& c) { c.currentVersion = 2; });
    runner->step();
    ASSERT_EQ(notes.size(), 1u);
    // The server answers 404 this time, so the 8 can come only from the cache file that the
    // previous launch wrote.
    EXPECT_EQ(third.VARIABLE.FUEL_BASE, 8);
}

TEST_F(XmlConstantsLaunch, AServerThatNeverAnswersLeavesTheGamePlaying) {
    holdAnswer = true;
    XML_CONSTANTS& x = launch();
    const int frames = te::Time::frameCount();
    runner->runFor(30);
    // 30 s at 0.01 s a frame makes about 3000 frames; the lower limit of 2900 leaves room for
    // rounding while still showing that no frame waited for the server.
    EXPECT_GE(te::Time::frameCount() - frames, 2900);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(x.VARIABLE.BONUS_SCALE, 2);
    // Ending the scene with the request still open must not wait for the server.
    runner.reset();
    // Both references to the client are dropped here, so it is shut down with its request still
    // open. TearDown repeats these resets, which do nothing on pointers that are already empty.
    te::HttpClient::setShared(nullptr);
    m_client.reset();
}

TEST_F(XmlConstantsLaunch, RemoteOverridesAndExportNotifyAndWrite) {
    XML_CONSTANTS& x = launch([](XML_CONSTANTS& c) {
        c.isServerEnabled = false;
        c.appDataPath = "";
    });
    // Lets the delayed announcement of the built-in record pass first, so the next note can come
    // only from OnRemoteConfigUpdate, which notifies within the call without needing a frame.
    runner->runFor(0.1f);
    x.VARIABLE.FREQUENCY_DURATION = 45;
    x.OnRemoteConfigUpdate();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1].record.FREQUENCY_DURATION, 45);

    // The test does not create these folders, and XMLOp::Serialize fails on a missing folder, so
    // Export has to make them before it writes.
    x.exportPath = (data / "XML" / "Export" / x.filename).string();
    ASSERT_FALSE(x.Export());
    auto back = XMLOp::Deserialize<CONSTATNS>(x.exportPath);
    ASSERT_TRUE(back);
    EXPECT_EQ(back.value->FREQUENCY_DURATION, 45);
    EXPECT_EQ(back.value->BONUS_SCALE, 2);
}

TEST(XmlConstantsRequest, OnePlainGetOfTheServerPathPerLaunch) {
    te::PlayerPrefs::deleteAll();
    auto client = std::make_shared<te::ScriptedHttpClient>();
    te::HttpClient::setShared(client);
    te::testing::TempDir data;
    {
        te::SceneRunner runner;
        te::GameObject& go = runner.scene().createObject("XML_CONSTANTS");
        go.setActive(false);
        auto& x = go.addComponent<XML_CONSTANTS>();
        x.dmain = "https://settings.test/GameManager/XmlResponse/";
        x.isServerEnabled = true;
        x.persistentDataPath = data.str();
        go.setActive(true);
        // Five seconds pass without any answer and the count must still be one, so a pending
        // request is not sent again.
        runner.runFor(5);
        ASSERT_EQ(client->requests().size(), 1u);
        const te::HttpRequest& r = client->requests()[0];
        EXPECT_EQ(r.method, "GET");
        EXPECT_EQ(r.url,
                  "https://settings.test/GameManager/XmlResponse/gorvixDemo_XML_CONSTANTS_Android.xml");
        EXPECT_TRUE(r.body.empty());
        EXPECT_TRUE(r.headers.empty());
        const std::string fileUrl = r.url;  // r goes when the next request is added

        te::HttpResponse ok;
        ok.status = 200;
        ok.body = settingsFile("<MIN_CUBE_MAGNETISM>2</MIN_CUBE_MAGNETISM>");
        ASSERT_TRUE(client->answerNext(ok));
        // A single frame is enough for the component to take the answer and ask for the signature.
        runner.step();
        // Then the file's signature, beside it.
        ASSERT_EQ(client->requests().size(), 2u);
        EXPECT_EQ(client->requests()[1].url, fileUrl + ".sig");
        te::testing::TestSigner signer;
        // Trust is set up only now, long after the launch. That is early enough because the
        // signature is verified when its answer is taken, in the step below.
        signer.trustHere();
        te::HttpResponse sig;
        sig.status = 200;
        sig.body = signer.sign(ok.body);
        ASSERT_TRUE(client->answerNext(sig));
        runner.step();
        EXPECT_EQ(x.VARIABLE.MIN_CUBE_MAGNETISM, 2);
        runner.runFor(5);
        EXPECT_EQ(client->requests().size(), 2u) << "no retry, no second download";
    }
    // The runner's block has ended by now, so the scene is gone before the shared client is taken
    // away.
    te::HttpClient::setShared(nullptr);
    te::PlayerPrefs::deleteAll();
}
