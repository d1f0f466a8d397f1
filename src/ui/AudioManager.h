#pragma once
// Background music and one-shot effects, obeying the player's music and sound settings
// ("isMusic", "isSound"). Effects start off on a fresh install, music on.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace te {
class AudioClip;
class AudioSource;
class Toggle;
}  // namespace te

namespace tessera {

struct CustomAudioClip {
    std::shared_ptr<te::AudioClip> audioClip;
    float volume = 1;
};

class AudioManager : public te::Component {
public:
    static AudioManager* instance;
    /// The music source's volume as the scene set it, captured at creation.
    static float BackGroundVolume;
    static bool isSound;
    static bool isMusic;

    te::Ref<te::AudioSource> effect_AudioSource;
    te::Ref<te::AudioSource> Background_AudioSource;
    std::vector<te::Ref<te::AudioSource>> extra_SFX_AudioSource;
    CustomAudioClip clip_Error, clip_Shop_Swipe, clip_New_Character, clip_LevelComplete;
    /// The finished picture's sparkle, before the break.
    CustomAudioClip clip_PictureDone;
    te::Ref<te::Toggle> musicToggle;  ///< on while music is OFF
    te::Ref<te::Toggle> soundToggle;  ///< on while effects are ON

    void Awake() override;
    void OnDestroy() override;

    /// Plays the clip once on the effect source at the clip's volume.
    void PlayOneShot(const CustomAudioClip& clip);
    void PlayOneShot(const CustomAudioClip& clip, float volumeMultiplier);
    /// Bound to the sound toggle.
    void SoundChange();
    /// Bound to the music toggle.
    void MusicChange();
    void MuteAllClip();
    void UnMuteAllClip();
};

}  // namespace tessera
