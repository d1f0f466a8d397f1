/*
 * Models playback as a countdown of seconds for each channel.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace te {

int SilentAudioBackend::play(const AudioClip& clip, float volume, bool loop) {
    // Numbers are not reused, so an old channel number cannot reach a newer sound.
    const int ch = m_next++;
    m_channels[ch] = {clip.length(), volume, loop};
    return ch;
}

void SilentAudioBackend::setVolume(int channel, float volume) {
    if (auto it = m_channels.find(channel); it != m_channels.end()) it->second.volume = volume;
}

bool SilentAudioBackend::playing(int channel) const {
    auto it = m_channels.find(channel);
    return it != m_channels.end() && (it->second.loop || it->second.remaining > 0);
}

void SilentAudioBackend::advance(float seconds) {
    if (m_paused) return;
    for (auto it = m_channels.begin(); it != m_channels.end();) {
        // Looping channels count down too but stay; a 1-second clip is erased after four steps of
        // 0.25.
        it->second.remaining -= seconds;
        if (!it->second.loop && it->second.remaining <= 0)
            it = m_channels.erase(it);
        else
            ++it;
    }
}

}  // namespace te
