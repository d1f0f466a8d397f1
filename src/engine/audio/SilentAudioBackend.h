#pragma once
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace te {

/// Plays nothing, but keeps every channel for as long as its clip would sound, on the clock it is
/// given: headless runs, tests, and machines without a sound device behave as with one.
class SilentAudioBackend : public AudioBackend {
public:
    const char* name() const override { return "silent"; }
    int play(const AudioClip& clip, float volume, bool loop) override;
    void setVolume(int channel, float volume) override;
    void stop(int channel) override { m_channels.erase(channel); }
    bool playing(int channel) const override;
    void pauseAll(bool paused) override { m_paused = paused; }
    void advance(float seconds) override;

private:
    struct Channel {
        float remaining;
        float volume;
        bool loop;
    };
    std::unordered_map<int, Channel> m_channels;
    int m_next = 0;
    bool m_paused = false;
};

}  // namespace te
