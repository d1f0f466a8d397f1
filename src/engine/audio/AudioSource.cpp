#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace te {

void AudioSource::play() {
    if (!isActiveAndEnabled() || !clip) return;
    AudioSystem& audio = scene().system<AudioSystem>();
    audio.stopVoices(*this, false);
    audio.startVoice(*this, clip, 1.0f, loop, false);
}

void AudioSource::stop() {
    if (auto* audio = scene().findSystem<AudioSystem>()) audio->stopVoices(*this, true);
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
    if (!c) {
        Log::warning("AudioSource '{}': playOneShot without a clip", name());
        return;
    }
    if (!isActiveAndEnabled()) return;
    scene().system<AudioSystem>().startVoice(*this, c, volumeScale, false, true);
}

bool AudioSource::isPlaying() const {
    auto* audio = scene().findSystem<AudioSystem>();
    return audio && audio->isPlaying(*this);
}

void AudioSource::Awake() {
    // Made now, while the scene is being built: creating a system later, from inside another
    // system's phase (a trigger contact, a tween's callback), would change the list being walked.
    scene().system<AudioSystem>();
}

void AudioSource::OnEnable() {
    if (playOnAwake) play();
}

void AudioSource::OnDisable() {
    stop();
}
void AudioSource::OnDestroy() {
    stop();
}

}  // namespace te
