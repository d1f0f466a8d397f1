#include "ui/AudioManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/StaticRegistry.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Toggle.h"

namespace tessera {

AudioManager* AudioManager::instance = nullptr;
float AudioManager::BackGroundVolume = 1;
bool AudioManager::isSound = false;
bool AudioManager::isMusic = true;

namespace {
te::StaticReset s_reset([] {
    AudioManager::instance = nullptr;
    AudioManager::BackGroundVolume = 1;
    AudioManager::isSound = false;
    AudioManager::isMusic = true;
});
}  // namespace

void AudioManager::Awake() {
    // 1
    instance = this;
    // Must be read before MusicChange below, which may set the source to 0 and so lose the scene's
    // value.
    if (auto* music = Background_AudioSource.get()) BackGroundVolume = music->volume;
    // Only a stored 1 means on.
    isMusic = te::PlayerPrefs::getInt("isMusic", 1) == 1;
    isSound = te::PlayerPrefs::getInt("isSound", 0) == 1;
    // The toggles show the stored state without calling back; the music toggle reads as mute.
    if (auto* t = soundToggle.get()) {
        t->setIsOnWithoutNotify(isSound);
        listen(t->onValueChanged, [this](bool) { SoundChange(); });
    }
    if (auto* t = musicToggle.get()) {
        t->setIsOnWithoutNotify(!isMusic);
        listen(t->onValueChanged, [this](bool) { MusicChange(); });
    }
    // Read the toggles back, apply them to the sources and save both keys.
    SoundChange();
    // The silent sets above raised no event, so these calls bring the sources to the stored
    // settings.
    MusicChange();
}

void AudioManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AudioManager::PlayOneShot(const CustomAudioClip& clip) {
    PlayOneShot(clip, 1.0f);
}

void AudioManager::PlayOneShot(const CustomAudioClip& clip, float volumeMultiplier) {
    if (!clip.audioClip) {
        te::Log::warning("clip not found");
        return;
    }
    // A disabled effect source plays nothing: that is how "effects off" silences every one-shot.
    if (auto* src = effect_AudioSource.get())
        src->playOneShot(clip.audioClip, clip.volume * volumeMultiplier);
}

void AudioManager::SoundChange() {
    if (auto* t = soundToggle.get()) isSound = t->isOn();
    if (auto* src = effect_AudioSource.get()) src->setEnabled(isSound);
    for (auto& r : extra_SFX_AudioSource)
        if (auto* src = r.get()) src->setEnabled(isSound);
    // Either handler saves both settings. Awake loads both before the first save, so the isMusic
    // written here is the loaded one, not the default.
    te::PlayerPrefs::setInt("isSound", isSound ? 1 : 0);
    te::PlayerPrefs::setInt("isMusic", isMusic ? 1 : 0);
}

void AudioManager::MusicChange() {
    if (auto* t = musicToggle.get()) isMusic = !t->isOn();
    // The music keeps playing at volume 0, so it resumes in place.
    if (auto* music = Background_AudioSource.get()) music->volume = isMusic ? BackGroundVolume : 0.0f;
    te::PlayerPrefs::setInt("isSound", isSound ? 1 : 0);
    te::PlayerPrefs::setInt("isMusic", isMusic ? 1 : 0);
}

void AudioManager::MuteAllClip() {
    // The listener's volume is separate from isSound and isMusic, so muting leaves the saved
    // choices alone.
    te::AudioListener::setVolume(0);
}
void AudioManager::UnMuteAllClip() {
    te::AudioListener::setVolume(1);
}

}  // namespace tessera
