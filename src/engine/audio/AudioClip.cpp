/*
 * Turns WAV bytes into clips that keep the whole file image beside the rate, channel count, bit
 * depth and frame count read from its header. File loads, in-memory data and synthesized samples
 * all pass through fromWav, so one set of checks guards them; IMA ADPCM branches off to ima for
 * its block arithmetic. No samples are decoded here. A clip made by later starts as a name and a
 * path, and ready fills it in place once the file exists, so pointers already held to it stay
 * good.
 */
#include "engine/audio/AudioClip.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/core/FileBytes.h"
#include "engine/core/Log.h"

namespace te {

namespace {
// Atomic, so clips made on different threads cannot draw the same id. It is incremented before
// use: the first clip gets 1, and 0 stays the value of a clip without an id.
std::atomic<uint64_t> g_nextClipId{0};
constexpr int kImaAdpcm = 0x11;

// Assembles the value byte by byte, so neither host byte order nor alignment matters. The top byte
// is widened to unsigned first because shifting it as an int could reach the sign bit. No bounds
// are checked: the caller must have four bytes left.
uint32_t le32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void put16(std::vector<uint8_t>& v, uint16_t x) {
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
}  // namespace

// An unreadable file, or one refused under the kMaxFileBytes limit, comes back as a null clip with
// the reason in the error text; nothing is thrown or logged here.
AudioClip::Load AudioClip::loadWav(const std::string& path) {
    std::string why;
    const std::optional<std::string> bytes = readFileBytes(path, kMaxFileBytes, &why);
    if (!bytes) return {nullptr, "sound '" + path + "' " + why};
    return fromWav(std::vector<uint8_t>(bytes->begin(), bytes->end()), path);
}

// Takes the bytes by value and moves them into the clip at the end, so nothing may read them
// through the parameter after that move. Every rejection returns a null clip and a message naming
// the source.
AudioClip::Load AudioClip::fromWav(std::vector<uint8_t> bytes, std::string name) {
    auto fail = [&](const std::string& why) {
        return Load{nullptr, "sound '" + name + "' is not a usable WAV: " + why};
    };
    const size_t n = bytes.size();
    if (n < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("no RIFF/WAVE header");
    int format = 0, channels = 0, bits = 0, blockAlign = 0, samplesPerBlock = 0;
    uint32_t rate = 0;
    bool haveFmt = false;
    uint64_t dataBytes = 0;
    bool haveData = false;
    // Chunks are walked with every size checked against what is left, so a damaged header cannot
    // send a read past the end.
    for (size_t pos = 12; pos + 8 <= n;) {
        const uint8_t* h = bytes.data() + pos;
        // The declared size is only a claim; avail is what the buffer really holds. Reads below
        // are gated by avail, and the format fields need 16 bytes of body.
        const uint32_t size = le32(h + 4);
        const size_t body = pos + 8;
        const size_t avail = n - body;
        if (std::memcmp(h, "fmt ", 4) == 0) {
            if (size < 16 || avail < 16) return fail("short format chunk");
            format = le16(h + 8);
            channels = le16(h + 10);
            rate = le32(h + 12);
            blockAlign = le16(h + 20);
            bits = le16(h + 22);
            if (format == 0xFFFE && size >= 40 && avail >= 40)
                format = le16(h + 32);  // extensible: sub-format
            // Left at 0 when the chunk is too short to carry it, which ima then rejects, since its
            // own figure is at least 1.
            if (format == kImaAdpcm && size >= 20 && avail >= 20) samplesPerBlock = le16(h + 26);
            haveFmt = true;
        } else if (std::memcmp(h, "data", 4) == 0) {
            dataBytes = std::min<uint64_t>(size, avail);  // a truncated file plays what it has
            haveData = true;
            break;
        }
        // A chunk that claims more than is left ends the walk, and the checks below decide whether
        // enough was found.
        if (size > avail) break;
        // Chunks start on even offsets: a body of 5 bytes is followed by one pad byte, so the walk
        // moves on by 6 after the chunk header.
        pos = body + size + (size & 1);
    }
    if (!haveFmt) return fail("no format chunk");
    if (!haveData) return fail("no data chunk");
    if (format != 1 && format != 3 && format != kImaAdpcm)
        return fail("format " + std::to_string(format) + " is not PCM, float or IMA ADPCM");
    if (channels < 1 || channels > 8) return fail(std::to_string(channels) + " channels");
    if (rate < 1000 || rate > 384000) return fail("sample rate " + std::to_string(rate));
    if (format == kImaAdpcm) {
        if (bits != 4) return fail("IMA ADPCM of " + std::to_string(bits) + " bits per sample");
        return ima(std::move(bytes), std::move(name), channels, rate, blockAlign, samplesPerBlock, dataBytes);
    }
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return fail(std::to_string(bits) + " bits per sample");
    if (format == 3 && bits != 32) return fail("float samples of " + std::to_string(bits) + " bits");
    // For 16-bit stereo this must be 4. The check also guarantees a nonzero divisor for the frame
    // count below.
    if (blockAlign != channels * bits / 8) return fail("block size " + std::to_string(blockAlign));

    // The constructor is private, so make_shared could not call it.
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->m_name = std::move(name);
    clip->m_bytes = std::move(bytes);
    clip->m_rate = static_cast<int>(rate);
    clip->m_channels = channels;
    clip->m_bits = bits;
    // Integer division drops an incomplete last frame: 10 data bytes at 4 bytes a frame give 2
    // frames.
    clip->m_frames = dataBytes / static_cast<uint64_t>(blockAlign);
    clip->m_id = ++g_nextClipId;
    return {clip, {}};
}

// IMA ADPCM (the page's sounds, a quarter of their PCM size): blocks of a 4-byte header per channel
// (the first sample and the step index) and 4-bit codes; the mixer decodes them when it loads.
AudioClip::Load AudioClip::ima(std::vector<uint8_t> bytes, std::string name, int channels, uint32_t rate,
                               int blockAlign, int samplesPerBlock, uint64_t dataBytes) {
    // With one channel and 512-byte blocks the header is 4 bytes, and the other 508 hold two codes
    // each, so a block must declare 508 * 2 + 1 = 1017 samples. Stereo with 1024-byte blocks gives
    // 1017 per channel as well.
    const int header = 4 * channels;
    // Each block's header holds one sample; the codes of the others come in 4-byte words per channel.
    if (blockAlign <= header || (blockAlign - header) % header != 0 ||
        samplesPerBlock != (blockAlign - header) * 2 / channels + 1)
        return Load{nullptr, "sound '" + name + "' is not a usable WAV: IMA ADPCM blocks of " +
                                 std::to_string(blockAlign) + " bytes cannot hold " +
                                 std::to_string(samplesPerBlock) + " samples"};
    // In 512-byte mono blocks, 1124 data bytes are 2 whole blocks and a rest of 100, which adds
    // (100 - 4) * 2 + 1 = 193 frames. A rest no longer than the header adds none.
    const uint64_t whole = dataBytes / static_cast<uint64_t>(blockAlign);
    const uint64_t rest = dataBytes % static_cast<uint64_t>(blockAlign);
    // A last, short block plays the samples it has room for.
    const uint64_t partial = rest > static_cast<uint64_t>(header) ? (rest - header) * 2 / channels + 1 : 0;
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->m_name = std::move(name);
    clip->m_bytes = std::move(bytes);
    clip->m_rate = static_cast<int>(rate);
    clip->m_channels = channels;
    clip->m_bits = 4;
    clip->m_frames = whole * static_cast<uint64_t>(samplesPerBlock) + partial;
    clip->m_id = ++g_nextClipId;
    return {clip, {}};
}

// Builds a complete WAV image in memory and parses it again, so synthesized clips have the same
// form as loaded ones. Returns null when fromWav refuses the rate or channel count; its message is
// dropped.
std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int sampleRate, int channels,
                                                  const std::vector<int16_t>& samples) {
    std::vector<uint8_t> w;
    const auto dataSize = static_cast<uint32_t>(samples.size() * 2);
    w.insert(w.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data chunk header make 36.
    put32(w, 36 + dataSize);
    w.insert(w.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(w, 16);
    put16(w, 1);
    put16(w, static_cast<uint16_t>(channels));
    put32(w, static_cast<uint32_t>(sampleRate));
    put32(w, static_cast<uint32_t>(sampleRate * channels * 2));
    put16(w, static_cast<uint16_t>(channels * 2));
    put16(w, 16);
    w.insert(w.end(), {'d', 'a', 't', 'a'});
    put32(w, dataSize);
    for (int16_t s : samples) put16(w, static_cast<uint16_t>(s));
    return fromWav(std::move(w), std::move(name)).clip;
}

// Nothing is opened here. The clip has its own id from the start but no rate or frames, so its
// length is 0 until ready succeeds.
std::shared_ptr<AudioClip> AudioClip::later(std::string path) {
    auto clip = std::shared_ptr<AudioClip>(new AudioClip());
    clip->m_name = path;
    clip->m_laterPath = std::move(path);
    clip->m_id = ++g_nextClipId;
    return clip;
}

bool AudioClip::ready() {
    // An empty path means there is nothing to wait for: either the data is here, or an earlier
    // read failed and the clip stays silent.
    if (m_laterPath.empty()) return !m_bytes.empty();
    std::error_code ec;
    // The error_code overload does not throw; a failed query counts as a file that has not come,
    // and the next call asks again.
    if (!std::filesystem::exists(m_laterPath, ec)) return false;
    // The path is given up before the load, so a file that cannot be read is tried and logged
    // once, not on every call. The explicit clear is needed because a moved-from string may still
    // hold text.
    const std::string path = std::move(m_laterPath);
    m_laterPath.clear();
    Load load = loadWav(path);
    if (!load.clip) {
        Log::warning("{}", load.error);
        return false;
    }
    // The id stays: the clip is the same one, only its data came later.
    const uint64_t id = m_id;
    *this = std::move(*load.clip);
    m_id = id;
    return true;
}

}  // namespace te
