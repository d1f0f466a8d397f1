#pragma once
// A sound: WAV data (PCM 8, 16, 24 or 32 bit, or 32-bit float) kept as the file's bytes, with the
// format read from its header. The device backend decodes the bytes; the silent backend only
// needs the length.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace te {

class AudioClip {
public:
    /// Outcome of a load: a clip, or null and a message naming the source and the problem.
    struct Load {
        std::shared_ptr<AudioClip> clip;
        std::string error;
    };

    /// The largest sound file loadWav reads: about a minute and a half of CD-quality stereo.
    static constexpr size_t kMaxFileBytes = size_t{16} << 20;
    /// Reads a WAV file (PCM, float or IMA ADPCM).
    [[nodiscard]] static Load loadWav(const std::string& path);
    /// Reads WAV data held in memory (PCM, float or IMA ADPCM); `name` names the clip in logs and records.
    [[nodiscard]] static Load fromWav(std::vector<uint8_t> bytes, std::string name);
    /// A clip of 16-bit samples (interleaved when stereo), for synthesized sounds.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int sampleRate, int channels,
                                                  const std::vector<int16_t>& samples);
    /// A clip whose WAV file comes after the start (engine/data/LateFiles.h): it sounds as nothing
    /// until `ready()` finds the file there and reads it.
    static std::shared_ptr<AudioClip> later(std::string path);

    /// Whether the sound's data is here. A clip made by `later` reads its file now if it has come
    /// (a file that came but cannot be read is logged once, and the clip stays silent).
    bool ready();

    const std::string& name() const { return m_name; }
    int sampleRate() const { return m_rate; }
    int channels() const { return m_channels; }
    int bitsPerSample() const { return m_bits; }
    uint64_t frames() const { return m_frames; }
    /// Seconds.
    float length() const {
        return m_rate ? static_cast<float>(static_cast<double>(m_frames) / m_rate) : 0.0f;
    }
    /// The whole WAV file, header included.
    const std::vector<uint8_t>& wavBytes() const { return m_bytes; }
    /// Unique for the life of the process; backends key their decoded copies by it.
    uint64_t id() const { return m_id; }

private:
    AudioClip() = default;
    static Load ima(std::vector<uint8_t> bytes, std::string name, int channels, uint32_t rate, int blockAlign,
                    int samplesPerBlock, uint64_t dataBytes);
    std::string m_name;
    std::string m_laterPath;  ///< the file a later clip still waits for
    std::vector<uint8_t> m_bytes;
    int m_rate = 0, m_channels = 0, m_bits = 0;
    uint64_t m_frames = 0;
    uint64_t m_id = 0;
};

}  // namespace te
