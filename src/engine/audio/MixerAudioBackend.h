#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace te {

/// The sound device through SDL2_mixer. open() may fail (no device, as under Xvfb); the caller
/// then uses the silent backend.
class MixerAudioBackend : public AudioBackend {
public:
    /// A backend with the device open, or null and the reason in `error`.
    static std::unique_ptr<MixerAudioBackend> open(std::string& error);
    ~MixerAudioBackend() override;

    const char* name() const override { return "sdl_mixer"; }
    int play(const AudioClip& clip, float volume, bool loop) override;
    void setVolume(int channel, float volume) override;
    void stop(int channel) override;
    bool playing(int channel) const override;
    void pauseAll(bool paused) override;

private:
    MixerAudioBackend();
    struct Chunks;
    std::unique_ptr<Chunks> m_chunks;
};

}  // namespace te
