/*
 * Checks how stored sound and music settings, the two toggles and the audio sources stay in step.
 * `Rig` clears the preferences, writes the wanted values, builds the scene and only then activates
 * the manager, so startup sees a known state. Tests flip toggles or request clips, step the scene
 * where playback matters and look at the static flags, the saved values and the audio system's
 * list of played clips. The button click sound is tested on the same rig, since it depends on the
 * effects setting.
 */
#include "ui/AudioManager.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneRunner.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "ui/UI_Button_Sound.h"

using namespace tessera;

namespace {
// Makes a short clip of 800 equal samples, a tenth of a second at 8000 per second on one channel.
// The name matters, as `playedNamed` finds clips by it.
std::shared_ptr<te::AudioClip> tone(const char* name) {
    return te::AudioClip::fromSamples(name, 8000, 1, std::vector<int16_t>(800, 1000));
}

struct Rig {
    te::SceneRunner r{0.05f};
    te::AudioSource* fx;
    te::AudioSource* music;
    te::Toggle* soundToggle;
    te::Toggle* musicToggle;
    AudioManager* am;
    // An empty optional leaves the key absent, which is a different case from a stored 0. The
    // preferences are cleared first because they outlive a single rig.
    explicit Rig(std::optional<int> storedSound, std::optional<int> storedMusic = std::nullopt) {
        te::PlayerPrefs::deleteAll();
        if (storedSound) te::PlayerPrefs::setInt("isSound", *storedSound);
        if (storedMusic) te::PlayerPrefs::setInt("isMusic", *storedMusic);
        fx = &r.scene().createObject("fx").addComponent<te::AudioSource>();
        auto& m = r.scene().createObject("music");
        music = &m.addComponent<te::AudioSource>();
        music->clip = tone("theme");
        music->loop = true;
        music->volume = 0.6f;
        music->play();
        soundToggle = &r.scene().createObject("soundToggle").addComponent<te::Toggle>();
        musicToggle = &r.scene().createObject("musicToggle").addComponent<te::Toggle>();
        auto& go = r.scene().createObject("AudioManager");
        // The object stays inactive while the component is added and wired, so the manager wakes
        // at `setActive(true)` with its sources, toggles and stored settings in place. The tests
        // check its state right after construction, without a step.
        go.setActive(false);
        am = &go.addComponent<AudioManager>();
        am->effect_AudioSource = fx;
        am->Background_AudioSource = music;
        am->soundToggle = soundToggle;
        am->musicToggle = musicToggle;
        am->clip_LevelComplete = {tone("complete"), 0.8f};
        go.setActive(true);
    }
    // Counts over the whole list of played clips, so a test shows that nothing new played by
    // expecting an unchanged total.
    int playedNamed(const std::string& clip) {
        int n = 0;
        for (auto& p : r.scene().system<te::AudioSystem>().played()) n += p.clip == clip;
        return n;
    }
};
}  // namespace

// The two toggles run in opposite senses: the music toggle is on while music is muted, the sound
// toggle is on while effects are enabled. Both being off therefore fits music on and effects off.
// The -1 defaults would reveal a setting that was never saved.
TEST(AudioManager, FreshInstallPlaysMusicButNoEffects) {
    Rig rig(std::nullopt);
    EXPECT_TRUE(AudioManager::isMusic);
    EXPECT_FALSE(AudioManager::isSound);
    EXPECT_FALSE(rig.soundToggle->isOn());
    EXPECT_FALSE(rig.musicToggle->isOn()) << "all three toggles start off on a fresh install";
    EXPECT_FLOAT_EQ(rig.music->volume, 0.6f);
    rig.am->PlayOneShot(rig.am->clip_LevelComplete);
    rig.r.step();
    EXPECT_EQ(rig.playedNamed("complete"), 0);
    EXPECT_EQ(te::PlayerPrefs::getInt("isSound", -1), 0);
    EXPECT_EQ(te::PlayerPrefs::getInt("isMusic", -1), 1);
}

TEST(AudioManager, OnlyAStoredOneMeansOn) {
    Rig two(2);
    EXPECT_FALSE(AudioManager::isSound);
    // The second rig clears the preferences and sets the static flag anew, so `isSound` now
    // reflects this rig and no longer the first.
    Rig one(1);
    EXPECT_TRUE(AudioManager::isSound);
    one.am->PlayOneShot(one.am->clip_LevelComplete, 0.5f);
    one.r.step();
    ASSERT_EQ(one.playedNamed("complete"), 1);
    // The clip's own volume is multiplied by the requested one: 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(one.r.scene().system<te::AudioSystem>().played().back().volume, 0.4f, 1e-4);
    one.am->PlayOneShot(CustomAudioClip{});  // no clip: a warning, nothing played
}

TEST(AudioManager, MusicToggleMutesWithoutStoppingAndRestoresTheVolume) {
    Rig rig(1);
    rig.musicToggle->setIsOn(true);
    EXPECT_FALSE(AudioManager::isMusic);
    EXPECT_FLOAT_EQ(rig.music->volume, 0);
    EXPECT_TRUE(rig.music->isPlaying());
    EXPECT_EQ(te::PlayerPrefs::getInt("isMusic", -1), 0);
    // The volume must come back as the 0.6 the source was given in `Rig`, not as full volume.
    rig.musicToggle->setIsOn(false);
    EXPECT_FLOAT_EQ(rig.music->volume, 0.6f);
    rig.soundToggle->setIsOn(false);
    EXPECT_FALSE(rig.fx->enabled());
}

TEST(UI_Button_Sound, ClickSoundOnlyAfterATenthOfASecondAndWithEffectsOn) {
    Rig rig(1);
    auto& go = rig.r.scene().createObject("button");
    auto& b = go.addComponent<te::Button>();
    auto& bs = go.addComponent<UI_Button_Sound>();
    bs.clip = tone("click");
    // This click comes before any time has passed for the new button and is dropped, not delayed:
    // the count is still 0 after 0.15 s. Those three steps of 0.05 s also carry the button past
    // its silent tenth of a second.
    b.click();
    rig.r.runFor(0.15f);
    EXPECT_EQ(rig.playedNamed("click"), 0);
    b.click();
    rig.r.step();
    EXPECT_EQ(rig.playedNamed("click"), 1);
    rig.soundToggle->setIsOn(false);
    b.click();
    rig.r.step();
    EXPECT_EQ(rig.playedNamed("click"), 1);
}
