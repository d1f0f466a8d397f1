#pragma once
#include <cstdint>

namespace te {

class AudioClip;

/// Where voices go: the sound device, or nowhere. Channels are the backend's own numbers.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    /// Starts a clip at a volume (0 to 1); returns its channel, or -1 when it cannot play.
    virtual int play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void setVolume(int channel, float volume) = 0;
    virtual void stop(int channel) = 0;
    /// Still sounding (a looping channel until stopped).
    virtual bool playing(int channel) const = 0;
    /// Holds or resumes every channel (the application paused).
    virtual void pauseAll(bool paused) = 0;
    /// Real seconds since the last call (the silent backend keeps time by it).
    virtual void advance(float /*seconds*/) {}
};

}  // namespace te
