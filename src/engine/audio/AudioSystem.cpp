/*
 * Keeps one scene's list of voices and carries it out on a backend, which is silent at first and
 * may be replaced once by the sound device. Sources ask for a voice through startVoice; it begins
 * at once if its clip is ready, and otherwise waits in the list if it loops. Each update lets the
 * backend's time pass, drops voices that have ended or lost their source, passes on volume changes
 * and begins loops whose clips have arrived. A voice's channel number means something only to the
 * current backend, so swapping backends has to restart voices.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace te {

namespace {
int g_deviceChoice = -1;  // -1: by the video driver

// An explicit choice wins over the driver check. The answer is taken once, in the constructor, so
// a later change of the choice affects only systems made after it.
bool wantDevice() {
    if (g_deviceChoice >= 0) return g_deviceChoice == 1;
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0;
}
}  // namespace

void AudioSystem::setDeviceEnabled(bool on) {
    g_deviceChoice = on ? 1 : 0;
}
void AudioSystem::resetDeviceChoice() {
    g_deviceChoice = -1;
}

AudioSystem::AudioSystem(Scene& scene) : m_scene(scene) {
    m_deviceDue = wantDevice();
    m_backend = std::make_unique<SilentAudioBackend>();
}

void AudioSystem::openDevice() {
    // Cleared before the attempt, so a device that fails to open is not tried again on every
    // frame.
    m_deviceDue = false;
    std::string error;
    std::unique_ptr<AudioBackend> device = MixerAudioBackend::open(error);
    // No device is normal (a server, Xvfb): the game plays on, silently.
    if (!device) {
        Log::warning("no sound device ({}); sound is off", error);
        return;
    }
    // What loops goes on on the device; a one-shot under way is not worth starting in the middle.
    std::vector<Voice> looping;
    // The old backend is still in place here, as these channels are its own. Waiting voices have
    // no channel to stop, but they loop and so are carried over.
    for (Voice& v : m_voices) {
        if (v.channel != kWaiting) m_backend->stop(v.channel);
        if (v.loop) looping.push_back(std::move(v));
    }
    m_voices.clear();
    m_backend = std::move(device);
    // Runs after the swap, so begin plays on the device; a loop restarts from its beginning. The
    // separate list matters because begin changes m_voices.
    for (Voice& v : looping) {
        if (v.channel == kWaiting)
            m_voices.push_back(std::move(v));
        else
            begin(std::move(v));
    }
}

AudioSystem::~AudioSystem() {
    for (const Voice& v : m_voices)
        if (v.channel != kWaiting) m_backend->stop(v.channel);
}

const char* AudioSystem::backendName() const {
    return m_backend->name();
}

// The clamp comes before the listener: a source at 0.8 with scale 2 is held to 1, and a listener
// at 0.5 makes it 0.5. A source that is gone or muted gives 0.
float AudioSystem::heardVolume(const Voice& v) const {
    const AudioSource* s = v.source.get();
    if (!s || s->mute) return 0.0f;
    return std::clamp(s->volume * v.scale, 0.0f, 1.0f) * AudioListener::volume();
}

void AudioSystem::startVoice(AudioSource& src, const std::shared_ptr<AudioClip>& clip, float scale, bool loop,
                             bool oneShot) {
    Voice v{Ref<AudioSource>(&src), &src, clip, scale, loop, oneShot, kWaiting, 0};
    v.heard = heardVolume(v);
    // Recorded before the clip is checked, so the list also holds requests that never sound: a
    // one-shot whose clip has not come, or a voice refused a channel.
    m_played.push_back({clip->name(), src.name(), v.heard, loop, oneShot, m_scene.clock().realtime});
    if (clip->ready())
        begin(std::move(v));
    else if (loop)
        m_voices.push_back(std::move(v));  // started when its clip comes
}

void AudioSystem::begin(Voice v) {
    v.channel = m_backend->play(*v.clip, v.heard, v.loop);
    // With no channel the voice is simply dropped, even a looping one; it is not put back to
    // waiting.
    if (v.channel < 0) return;
    // A channel that ended unnoticed may be handed out again: it now belongs to this voice.
    std::erase_if(m_voices, [&](const Voice& o) { return o.channel == v.channel; });
    m_voices.push_back(std::move(v));
}

// Matches by the source's address, which is only compared and not followed. Waiting loops go too,
// so a stopped source does not start sounding when its clip arrives.
void AudioSystem::stopVoices(const AudioSource& src, bool oneShotsToo) {
    std::erase_if(m_voices, [&](const Voice& v) {
        if (v.sourcePtr != &src || (v.oneShot && !oneShotsToo)) return false;
        if (v.channel != kWaiting) m_backend->stop(v.channel);
        return true;
    });
}

bool AudioSystem::isPlaying(const AudioSource& src) const {
    // A loop still waiting for its clip counts as playing, while one-shots do not count.
    return std::any_of(m_voices.begin(), m_voices.end(), [&](const Voice& v) {
        return v.sourcePtr == &src && !v.oneShot && (v.channel == kWaiting || m_backend->playing(v.channel));
    });
}

void AudioSystem::onUpdate(float /*dt*/, float unscaledDt) {
    // The first frame's update runs before it is drawn: the device waits for the next one.
    if (m_deviceDue && m_scene.clock().frameCount > 1) openDevice();
    // Time passes before the playing checks below, so a silent channel that runs out in this frame
    // is removed in this frame.
    m_backend->advance(unscaledDt);
    // Arrived voices are taken out first and begun only after the sweep, because begin erases from
    // and appends to m_voices, which must not happen while the list is being walked.
    std::vector<Voice> arrived;
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        if (it->channel == kWaiting && it->source && it->clip->ready()) {
            arrived.push_back(std::move(*it));
            it = m_voices.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(m_voices, [&](Voice& v) {
        if (v.channel == kWaiting) return !v.source;
        if (!v.source || !m_backend->playing(v.channel)) {
            // Also called for a channel that ended by itself: the silent backend forgets a
            // channel's entry here.
            m_backend->stop(v.channel);
            return true;
        }
        // Volume changes of the source or the listener are heard at once.
        const float heard = heardVolume(v);
        if (heard != v.heard) {
            v.heard = heard;
            m_backend->setVolume(v.channel, heard);
        }
        return false;
    });
    for (Voice& v : arrived) {
        // The volume may have changed while the voice waited, so the figure from startVoice is not
        // reused.
        v.heard = heardVolume(v);
        begin(std::move(v));
    }
}

void AudioSystem::onApplicationPause(bool paused) {
    m_backend->pauseAll(paused);
}

// Lists what sounds now, so waiting loops are left out, although isPlaying counts them.
std::vector<AudioSystem::VoiceInfo> AudioSystem::voices() const {
    std::vector<VoiceInfo> out;
    for (const Voice& v : m_voices)
        if (v.channel != kWaiting && m_backend->playing(v.channel))
            out.push_back(
                {v.clip->name(), v.source ? v.source->name() : std::string(), heardVolume(v), v.loop});
    return out;
}

}  // namespace te
