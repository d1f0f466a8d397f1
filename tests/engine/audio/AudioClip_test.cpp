/*
 * Feeds WAV files built in memory to AudioClip::fromWav and checks the clip's length, or the
 * reason given for refusing the file. Two builders write the chunks byte by byte, so a single
 * field can be made wrong while the rest stays valid. The table pairs each file with its expected
 * length in seconds or with a piece of the error text. Loading from a path and making a clip
 * straight from samples are checked at the end.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace te;

namespace {
// A WAV header and data with the given format fields; `dataClaim` overrides the data chunk's size.
std::vector<uint8_t> wav(int format, int channels, int rate, int bits, size_t dataBytes,
                         int64_t dataClaim = -1, bool withFmt = true, bool withData = true) {
    std::vector<uint8_t> w;
    // Writes the low n bytes of v, lowest first, as WAV stores its numbers.
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { w.insert(w.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size stays 0 even in the files expected to load, so the reader must not rely on it.
    put(0, 4);
    tag("WAVE");
    tag("LIST");  // an unrelated chunk first, with an odd size and its pad byte
    // The size says 3 but 4 bytes follow. A reader that skips only 3 would look for the next chunk
    // one byte early and miss "fmt ".
    put(3, 4);
    w.insert(w.end(), {1, 2, 3, 0});
    if (withFmt) {
        tag("fmt ");
        put(16, 4);
        put(static_cast<uint32_t>(format), 2);
        put(static_cast<uint32_t>(channels), 2);
        put(static_cast<uint32_t>(rate), 4);
        put(static_cast<uint32_t>(rate * channels * bits / 8), 4);
        put(static_cast<uint32_t>(channels * bits / 8), 2);
        put(static_cast<uint32_t>(bits), 2);
    }
    if (withData) {
        tag("data");
        // A claim above the real size imitates a cut-off file: 1 << 30 bytes claimed, 10000
        // present, which is 5000 samples or 0.5 s at 10000 Hz.
        put(static_cast<uint32_t>(dataClaim >= 0 ? dataClaim : static_cast<int64_t>(dataBytes)), 4);
        w.insert(w.end(), dataBytes, 0);
    }
    return w;
}

// An IMA ADPCM file: its format chunk carries the samples per block after the usual fields.
std::vector<uint8_t> imaWav(int channels, int blockAlign, int samplesPerBlock, size_t dataBytes, int bits = 4) {
    // With both flags false this yields just the RIFF header and the LIST chunk; the format values
    // passed here are not written.
    std::vector<uint8_t> w = wav(1, channels, 8000, 16, 0, -1, false, false);
    auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    w.insert(w.end(), {'f', 'm', 't', ' '});
    // 20 bytes: the usual 16, then a 2-byte size of the extra part and the 2-byte samples per
    // block.
    put(20, 4);
    put(0x11, 2);
    put(static_cast<uint32_t>(channels), 2);
    put(8000, 4);
    // Length has to come from the blocks, not from this byte rate: in the stereo case 512 / 4000
    // would give 0.128 s instead of 505 / 8000 = 0.063 s.
    put(4000, 4);
    put(static_cast<uint32_t>(blockAlign), 2);
    put(static_cast<uint32_t>(bits), 2);
    put(2, 2);
    put(static_cast<uint32_t>(samplesPerBlock), 2);
    w.insert(w.end(), {'d', 'a', 't', 'a'});
    put(static_cast<uint32_t>(dataBytes), 4);
    w.insert(w.end(), dataBytes, 0);
    return w;
}
}  // namespace

TEST(AudioClip, ReadsFormatsAndLengthsAndRefusesBadFiles) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool ok;
        float length;
        const char* why;
    };
    // PCM length is bytes / (channels * bytes per sample) / rate: 4000 bytes of 8-bit stereo are
    // 2000 frames, 0.25 s at 8000 Hz. A mono IMA block of 256 bytes holds 1 + (256 - 4) * 2 = 505
    // samples; 1017 would need 512 bytes, hence the refusal.
    const Case cases[] = {
        {"16-bit mono", wav(1, 1, 22050, 16, 22050 * 2), true, 1.0f, ""},
        {"8-bit stereo", wav(1, 2, 8000, 8, 4000), true, 0.25f, ""},
        {"float stereo", wav(3, 2, 48000, 32, 48000 * 8 / 2), true, 0.5f, ""},
        {"truncated data plays what it has", wav(1, 1, 10000, 16, 10000, 1 << 30), true, 0.5f, ""},
        {"not RIFF", std::vector<uint8_t>{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, false, 0,
         "RIFF"},
        {"empty", {}, false, 0, "RIFF"},
        {"no fmt", wav(1, 1, 8000, 16, 100, -1, false), false, 0, "format chunk"},
        {"no data", wav(1, 1, 8000, 16, 0, -1, true, false), false, 0, "data chunk"},
        {"MS ADPCM", wav(2, 1, 8000, 4, 100), false, 0, "not PCM"},
        // Two whole blocks of 505 samples and a short one of 4 + 62 bytes: 1 + 124 samples.
        {"IMA ADPCM mono", imaWav(1, 256, 505, 2 * 256 + 66), true, (2 * 505 + 125) / 8000.0f, ""},
        {"IMA ADPCM stereo", imaWav(2, 512, 505, 512), true, 505 / 8000.0f, ""},
        {"IMA ADPCM, blocks too small for their samples", imaWav(1, 256, 1017, 512), false, 0, "cannot hold"},
        {"IMA ADPCM of 3 bits", imaWav(1, 256, 505, 512, 3), false, 0, "3 bits"},
        {"zero channels", wav(1, 0, 8000, 16, 100), false, 0, "channels"},
        {"silly rate", wav(1, 1, 5, 16, 100), false, 0, "sample rate"},
        {"12-bit", wav(1, 1, 8000, 12, 100), false, 0, "bits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AudioClip::Load l = AudioClip::fromWav(c.bytes, "clip_Test");
        // Must be an ASSERT: the lines below dereference the clip when one is expected.
        ASSERT_EQ(l.clip != nullptr, c.ok) << l.error;
        if (c.ok) {
            EXPECT_NEAR(l.clip->length(), c.length, 1e-4);
            EXPECT_EQ(l.clip->name(), "clip_Test");
        } else {
            EXPECT_NE(l.error.find(c.why), std::string::npos) << l.error;
            EXPECT_NE(l.error.find("clip_Test"), std::string::npos);
        }
    }
    // /dev/zero has no RIFF tag either, so getting the size error for it shows that the cap is
    // applied before the content is judged.
    EXPECT_NE(AudioClip::loadWav("/nonexistent.wav").error.find("/nonexistent.wav"), std::string::npos);
    // A file that never ends is read no further than the cap.
    EXPECT_NE(AudioClip::loadWav("/dev/zero").error.find("sound '/dev/zero' is larger than 16777216 bytes"),
              std::string::npos);
    // The samples are interleaved: 8000 values in two channels are 4000 frames, 0.5 s at 8000 Hz.
    const auto synth = AudioClip::fromSamples("tone", 8000, 2, std::vector<int16_t>(8000, 0));
    ASSERT_NE(synth, nullptr);
    EXPECT_NEAR(synth->length(), 0.5f, 1e-6);
}
