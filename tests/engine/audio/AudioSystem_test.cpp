/*
 * Follows sounds from an AudioSource through the scene's AudioSystem, mostly on the silent
 * backend, where no device is needed. Two lists are compared throughout: played() records what was
 * started and keeps it, while voices() holds what is sounding now. Time passes only when the
 * runner steps, so clip lengths are set against the seconds run. The last test lets a device open,
 * which happens after the first frame, and puts the SDL driver choice back afterwards.
 */
#include "engine/audio/AudioSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneRunner.h"
#include "support/TempDir.h"

using namespace te;

namespace {
// Silence at 8000 Hz in one channel, so the sample count alone sets the length: 0.5 s is 4000
// samples.
std::shared_ptr<AudioClip> clipOf(const char* name, float seconds) {
    return AudioClip::fromSamples(name, 8000, 1,
                                  std::vector<int16_t>(static_cast<size_t>(8000 * seconds), 0));
}

struct AudioFixture : ::testing::Test {
    // The order of these members matters: the scene comes from the runner, and the audio system
    // from the scene.
    SceneRunner runner{0.05f};
    Scene& scene = runner.scene();
    AudioSystem& audio = scene.system<AudioSystem>();
    AudioSource& source(const char* name) { return scene.createObject(name).addComponent<AudioSource>(); }
};
}  // namespace

TEST_F(AudioFixture, OneShotsPlayAtTheirVolumeUntilTheClipEnds) {
    EXPECT_STREQ(audio.backendName(), "silent");
    AudioSource& fx = source("effect_AudioSource");
    fx.volume = 0.8f;
    AudioListener::setVolume(0.5f);
    fx.playOneShot(clipOf("clip_LevelComplete", 0.3f), 0.5f);
    fx.playOneShot(clipOf("clip_Error", 1.0f));
    ASSERT_EQ(audio.played().size(), 2u);
    EXPECT_EQ(audio.played()[0].clip, "clip_LevelComplete");
    EXPECT_EQ(audio.played()[0].source, "effect_AudioSource");
    // The one-shot's own scale multiplies with the source and the listener: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(audio.played()[0].volume, 0.8f * 0.5f * 0.5f);
    EXPECT_TRUE(audio.played()[0].oneShot);
    EXPECT_EQ(audio.voices().size(), 2u);
    EXPECT_FALSE(fx.isPlaying());  // one-shots are not the source's own clip

    // 0.4 s is past the end of the 0.3 s clip but not of the 1 s one, so exactly one voice must be
    // left.
    runner.runFor(0.4f);
    ASSERT_EQ(audio.voices().size(), 1u);
    EXPECT_EQ(audio.voices()[0].clip, "clip_Error");
    // Game time does not matter: sound follows the real clock.
    Time::setTimeScale(0);
    // 0.4 + 0.7 = 1.1 s outlasts clip_Error, though the time scale is 0.
    runner.runFor(0.7f);
    EXPECT_TRUE(audio.voices().empty());
}

TEST_F(AudioFixture, DisabledSourcesPlayNothingAndDisablingStopsThem) {
    AudioSource& fx = source("fx");
    auto clip = clipOf("click", 1.0f);
    fx.playOneShot(clip);
    fx.setEnabled(false);
    EXPECT_TRUE(audio.voices().empty());
    fx.playOneShot(clip);
    fx.clip = clip;
    fx.play();
    // Refused calls are not recorded either: the count stays at the one sound started before
    // disabling.
    EXPECT_EQ(audio.played().size(), 1u);

    fx.setEnabled(true);
    fx.gameObject().setActive(false);  // an inactive object is the same
    fx.playOneShot(clip);
    EXPECT_EQ(audio.played().size(), 1u);

    LogCapture logs;
    // Active again before the null call, so the missing clip is the one reason left to refuse it.
    // Waking up must not start fx.clip by itself either, or the count would rise.
    fx.gameObject().setActive(true);
    fx.playOneShot(nullptr);
    EXPECT_TRUE(logs.contains("without a clip"));
    EXPECT_EQ(audio.played().size(), 1u);
}

TEST_F(AudioFixture, MusicLoopsAndFollowsVolumeChangesWithoutStopping) {
    GameObject& go = scene.createObject("Background_AudioSource");
    // playOnAwake acts when the object goes active, so clip, loop and volume have to be set before
    // that.
    go.setActive(false);
    auto& music = go.addComponent<AudioSource>();
    music.clip = clipOf("music", 0.5f);
    music.loop = true;
    music.playOnAwake = true;
    music.volume = 0.6f;
    go.setActive(true);
    EXPECT_TRUE(music.isPlaying());
    runner.runFor(2.0f);  // four times the clip's length
    ASSERT_EQ(audio.voices().size(), 1u);
    EXPECT_TRUE(audio.voices()[0].loop);
    EXPECT_FLOAT_EQ(audio.voices()[0].volume, 0.6f);

    struct Step {
        float sourceVolume, listener;
        bool mute;
        float heard;
    };
    // Silence by volume, listener or mute must leave the loop running, so that it is heard again
    // at 0.6 once they are restored. A source volume of 2 is limited to 1.
    for (const Step s : {Step{0.0f, 1, false, 0.0f}, Step{0.6f, 0, false, 0.0f}, Step{0.6f, 1, true, 0.0f},
                         Step{0.6f, 1, false, 0.6f}, Step{2.0f, 1, false, 1.0f}}) {
        music.volume = s.sourceVolume;
        AudioListener::setVolume(s.listener);
        music.mute = s.mute;
        // The voice's volume is read after a step, which gives the system a frame to take over the
        // new settings.
        runner.step();
        ASSERT_TRUE(music.isPlaying());
        EXPECT_FLOAT_EQ(audio.voices().at(0).volume, s.heard);
    }
    music.play();  // again: restarts instead of doubling
    EXPECT_EQ(audio.voices().size(), 1u);
    music.stop();
    EXPECT_FALSE(music.isPlaying());
    // One start from playOnAwake and one from play(); neither the loop's repeats nor the volume
    // changes count as new starts.
    EXPECT_EQ(audio.played().size(), 2u);
}

TEST_F(AudioFixture, PauseHoldsVoicesAndDestroyingASourceEndsThem) {
    AudioSource& fx = source("fx");
    fx.playOneShot(clipOf("long", 0.5f));
    scene.applicationPause(true);
    // Twice the clip's length passes while paused, and the voice must still be there: paused time
    // does not use up the clip.
    runner.runFor(1.0f);
    EXPECT_EQ(audio.voices().size(), 1u);
    scene.applicationPause(false);
    runner.runFor(0.6f);
    EXPECT_TRUE(audio.voices().empty());

    fx.playOneShot(clipOf("long", 5.0f));
    // The clip lasts 5 s, so after a single step only the destroyed source can explain the empty
    // list.
    scene.destroy(fx.gameObject());
    runner.step();
    EXPECT_TRUE(audio.voices().empty());
}

TEST_F(AudioFixture, ALaterClipSoundsOnceItsFileHasComeAndALoopStartsThen) {
    te::testing::TempDir dir;
    // None of the three files exists yet; the clips hold just the paths.
    auto music = AudioClip::later((dir / "music.wav").string());
    auto click = AudioClip::later((dir / "click.wav").string());
    auto broken = AudioClip::later((dir / "broken.wav").string());
    AudioSource& bg = source("Background_AudioSource");
    bg.clip = music;
    bg.loop = true;
    bg.play();
    AudioSource& fx = source("fx");
    fx.playOneShot(click);
    // Asked for, as the game asked: the loop waits for its clip, the one-shot is gone.
    EXPECT_EQ(audio.played().size(), 2u);
    EXPECT_TRUE(bg.isPlaying());
    EXPECT_TRUE(audio.voices().empty());
    runner.runFor(0.5f);
    EXPECT_TRUE(audio.voices().empty());

    auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary, closed at the end of the statement, so the whole file is on
        // disk before the next step looks for it.
        std::ofstream(dir / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write("music.wav", clipOf("music", 0.5f)->wavBytes());
    write("click.wav", clipOf("click", 0.2f)->wavBytes());
    write("broken.wav", {'R', 'I', 'F', 'F'});
    runner.step();
    // One voice, the loop: the click asked for before its file came is not made up for later.
    ASSERT_EQ(audio.voices().size(), 1u);
    EXPECT_TRUE(audio.voices()[0].loop);
    EXPECT_FLOAT_EQ(music->length(), 0.5f);
    // With its file there, the same clip object sounds at once, without a step in between.
    fx.playOneShot(click);
    EXPECT_EQ(audio.voices().size(), 2u);

    // A file that came but is no sound: said once, and the clip stays silent.
    LogCapture logs;
    fx.playOneShot(broken);
    fx.playOneShot(broken);
    EXPECT_EQ(audio.voices().size(), 2u);
    EXPECT_EQ(
        std::count_if(logs.lines().begin(), logs.lines().end(),
                      [](const std::string& l) { return l.find("not a usable WAV") != std::string::npos; }),
        1);
}

TEST(AudioDevice, OpensAfterTheFirstFrameTakingTheLoopsAlongOrFallsBackToSilence) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv below may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    AudioSystem::setDeviceEnabled(true);
    {
        // Set before the runner exists, so it is in place when the audio system tries to open a
        // device.
        setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
        LogCapture logs;
        SceneRunner runner;
        AudioSystem& audio = runner.scene().system<AudioSystem>();
        auto& s = runner.scene().createObject("fx").addComponent<AudioSource>();
        s.playOneShot(clipOf("click", 1.0f));
        runner.step();
        runner.step();
        EXPECT_STREQ(audio.backendName(), "silent");
        EXPECT_TRUE(logs.contains("no sound device"));
        // Failing to open a device must not drop the sound under way; the silent backend carries
        // it on.
        EXPECT_EQ(audio.voices().size(), 1u);
    }
    {
        // SDL's dummy driver stands in for a real device here.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        SceneRunner runner;
        AudioSystem& audio = runner.scene().system<AudioSystem>();
        auto& s = runner.scene().createObject("music").addComponent<AudioSource>();
        // A loop and a one-shot run side by side, to show which of them survives the change of
        // backend.
        s.clip = clipOf("music", 1.0f);
        s.loop = true;
        s.play();
        s.playOneShot(clipOf("click", 1.0f));
        // The first frame is drawn before any device opens.
        runner.step();
        EXPECT_STREQ(audio.backendName(), "silent");
        runner.step();
        EXPECT_STREQ(audio.backendName(), "sdl_mixer");
        EXPECT_TRUE(s.isPlaying());
        ASSERT_EQ(audio.voices().size(), 1u);  // the one-shot under way stayed behind
        EXPECT_EQ(audio.voices()[0].clip, "music");
        s.stop();
        EXPECT_FALSE(s.isPlaying());
    }
    // The device choice and the environment outlast this test, so both are put back for the tests
    // that follow.
    AudioSystem::resetDeviceChoice();
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}
