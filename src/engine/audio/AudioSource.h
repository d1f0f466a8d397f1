#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace te {

class AudioClip;

/// Plays sounds from an object: its own clip (play, stop, loop for music) and any number of
/// one-shots on top. The volume applies at once to everything it is playing. A disabled source
/// (or one on an inactive object) plays nothing, and disabling it stops what it plays.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    /// 0 to 1.
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    /// Plays the clip when the source is enabled (music).
    bool playOnAwake = false;

    /// Plays the source's clip from the start (the previous play of it stops).
    void play();
    /// Stops the clip and every one-shot of this source.
    void stop();
    /// Plays a clip once at volume x volumeScale, beside whatever else plays.
    void playOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1.0f);
    /// The source's own clip is sounding.
    bool isPlaying() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace te
