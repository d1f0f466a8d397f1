#pragma once
// Sound for one scene. Voices (a source's clip, or a one-shot) go to the sound device through
// SDL2_mixer when the application asked for a device and one opens; otherwise, and always in
// tests and headless runs, to the silent backend, which keeps the same voices on the clock so
// that everything the game would play can be checked. Voices follow the real clock.
// The device opens after the first frame is drawn (it costs the page's start about 70 ms, and
// nothing sounds before the player sees something): what loops by then moves over to it; a
// one-shot of the first frame stays unheard. A looping clip whose data has not come yet
// (AudioClip::later) starts when it comes; a one-shot of such a clip is dropped.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"

namespace te {

class Scene;
class AudioClip;
class AudioSource;
class AudioBackend;

class AudioSystem : public SceneSystem {
public:
    explicit AudioSystem(Scene& scene);
    ~AudioSystem() override;

    int order() const override { return 300; }
    void onUpdate(float dt, float unscaledDt) override;
    void onApplicationPause(bool paused) override;

    /// Whether audio systems made from now on try the sound device. Unless set, they try it only
    /// when SDL video runs with a real display driver (the windowed game), never in tests or
    /// headless runs.
    static void setDeviceEnabled(bool on);
    /// Back to choosing by the video driver.
    static void resetDeviceChoice();
    /// "sdl_mixer" or "silent".
    const char* backendName() const;

    /// One request to play, as it was made.
    struct Played {
        std::string clip;
        std::string source;  ///< the source's object name
        float volume;        ///< as heard at the start: source x one-shot scale x listener
        bool loop;
        bool oneShot;
        double time;  ///< real-clock seconds
    };
    /// Every sound started in this scene, in order.
    const std::vector<Played>& played() const { return m_played; }
    void clearPlayed() { m_played.clear(); }

    /// A voice sounding now.
    struct VoiceInfo {
        std::string clip;
        std::string source;
        float volume;  ///< as heard now
        bool loop;
    };
    std::vector<VoiceInfo> voices() const;

    // Used by AudioSource.
    void startVoice(AudioSource& src, const std::shared_ptr<AudioClip>& clip, float scale, bool loop,
                    bool oneShot);
    /// Stops the source's own clip, and its one-shots too when asked.
    void stopVoices(const AudioSource& src, bool oneShotsToo);
    bool isPlaying(const AudioSource& src) const;

private:
    struct Voice {
        Ref<AudioSource> source;
        const AudioSource* sourcePtr;
        std::shared_ptr<AudioClip> clip;
        float scale;
        bool loop;
        bool oneShot;
        int channel;
        float heard;
    };
    float heardVolume(const Voice& v) const;
    void openDevice();
    /// Plays the voice on the backend and keeps it, unless no channel is free.
    void begin(Voice v);
    static constexpr int kWaiting = -1;  ///< the channel of a loop whose clip has not come yet

    std::unique_ptr<AudioBackend> m_backend;
    std::vector<Voice> m_voices;
    std::vector<Played> m_played;
    Scene& m_scene;
    bool m_deviceDue = false;
};

}  // namespace te
