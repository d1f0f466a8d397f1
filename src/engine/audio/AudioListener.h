#pragma once

namespace te {

/// The global listener volume: every voice is heard at its own volume times this. Starts at 1
/// with every scene.
class AudioListener {
public:
    static float volume();
    /// Clamped to 0 to 1; applies at once to voices already playing.
    static void setVolume(float v);
};

}  // namespace te
