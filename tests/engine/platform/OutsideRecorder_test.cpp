/*
 * Checks the recording of answers from outside the program and their later replay. Values pass
 * through named channels held in static state: a recording run hands them to a sink, and a replay
 * run gives back what was fed to it, in order within a channel. The second test puts the HTTP
 * clients on top, first recording a scripted server and then answering requests from that
 * recording. Completions are compared only after the dispatcher has been drained.
 */
#include "engine/platform/OutsideRecorder.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Dispatcher.h"
#include "engine/core/Log.h"
#include "engine/platform/http/RecordingHttpClient.h"
#include "engine/platform/http/ReplayHttpClient.h"
#include "engine/platform/http/ScriptedHttpClient.h"

using nlohmann::json;
using te::OutsideRecorder;

namespace {
te::HttpRequest req(const char* method, const char* url) {
    te::HttpRequest r;
    r.method = method;
    r.url = url;
    return r;
}
// The recorder's mode is shared by the whole process, so it is reset on leaving a test, even by
// the early return of a failed ASSERT.
struct StopAfter {
    ~StopAfter() { OutsideRecorder::stop(); }
};
}  // namespace

TEST(OutsideRecorder, ChannelsKeepTheirOrderAndAnswerOnlyWhatIsDue) {
    StopAfter stop;
    std::vector<std::pair<std::string, json>> seen;
    OutsideRecorder::record("ads", 1);  // off: goes nowhere
    OutsideRecorder::startRecording(
        [&](std::string_view c, const json& v) { seen.emplace_back(std::string(c), v); });
    OutsideRecorder::record("ads", "filled");
    OutsideRecorder::record("remote", {{"k", 2}});
    EXPECT_FALSE(OutsideRecorder::replay("ads")) << "a recording run asks the world, not the recording";
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].first, "remote");

    OutsideRecorder::startReplay();
    EXPECT_FALSE(OutsideRecorder::replay("ads")) << "nothing is due before the replay feeds it";
    OutsideRecorder::feed("ads", "first");
    OutsideRecorder::feed("remote", 7);
    OutsideRecorder::feed("ads", "second");
    // The count is for one channel only; the value fed to the other one in between is left out.
    EXPECT_EQ(OutsideRecorder::pending("ads"), 2u);
    EXPECT_EQ(OutsideRecorder::replay("ads"), json("first"));
    EXPECT_EQ(OutsideRecorder::replay("ads"), json("second"));
    // Each replay takes its value off the channel, so a third call finds nothing.
    EXPECT_FALSE(OutsideRecorder::replay("ads"));
    EXPECT_EQ(OutsideRecorder::replay("remote"), json(7));
    OutsideRecorder::stop();
    OutsideRecorder::feed("ads", "late");
    EXPECT_FALSE(OutsideRecorder::replay("ads"));
}

TEST(OutsideRecorder, ReplayedHttpAnswersGoToTheRequestOfTheSameNumber) {
    StopAfter stop;
    // Record two answers that come back in the opposite order of the requests.
    std::vector<json> recorded;
    OutsideRecorder::startRecording([&](std::string_view, const json& v) { recorded.push_back(v); });
    auto server = std::make_shared<te::ScriptedHttpClient>();
    te::RecordingHttpClient recorder(server);
    std::vector<std::string> got;
    auto keep = [&](const te::HttpResponse& r) {
        // Folds body, status and one header into a string, so one comparison covers all three; the
        // first answer ends in /200x.
        got.push_back(r.body + "/" + std::to_string(r.status) + r.header("h"));
    };
    recorder.send(req("GET", "http://a/one"), keep);
    recorder.send(req("POST", "http://a/two"), keep);
    recorder.send(req("GET", "http://a/never"), keep);
    // The byte 0xff never occurs in valid UTF-8, so this body shows whether raw bytes survive
    // being kept in a JSON value.
    te::HttpResponse a{200, std::string("\xff", 1), "", {{"h", "x"}}}, b{429, "slow", "", {}};
    ASSERT_TRUE(server->answerNext(a));
    ASSERT_TRUE(server->answerNext(b));
    te::Dispatcher::drain();
    ASSERT_EQ(recorded.size(), 2u);
    const std::vector<std::string> live = got;

    // Replay: answers become due in the recorded order and find their requests by number.
    OutsideRecorder::startReplay();
    te::ReplayHttpClient replay;
    got.clear();
    replay.send(req("GET", "http://a/one"), keep);
    OutsideRecorder::feed(te::RecordingHttpClient::kChannel, recorded[0]);
    OutsideRecorder::feed(te::RecordingHttpClient::kChannel, recorded[1]);
    replay.deliverDue();  // the answer to request 1 is due before the game asks for it
    te::Dispatcher::drain();
    // Two answers are due but only one request has been sent, so the other answer is kept back.
    EXPECT_EQ(got.size(), 1u);
    te::LogCapture log;
    // This differs from the recorded POST in both method and URL. It still gets the second answer,
    // and the difference is counted and logged.
    replay.send(req("GET", "http://a/elsewhere"), keep);
    replay.send(req("GET", "http://a/never"), keep);
    te::Dispatcher::drain();
    EXPECT_EQ(got, live);
    EXPECT_EQ(replay.mismatches(), 1);
    EXPECT_TRUE(log.contains("http://a/elsewhere"));
    EXPECT_EQ(replay.waiting(), 1u) << "a request the recording never answered waits, as it did";
}
