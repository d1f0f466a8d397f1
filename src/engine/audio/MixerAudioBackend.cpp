/*
 * Plays clips on SDL_mixer channels and keeps one decoded chunk for each clip id. The first play
 * of a clip decodes it and later plays reuse the chunk, which stays in memory until the backend is
 * destroyed.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace te {

namespace {
constexpr int kChannels = 32;
// MIX_MAX_VOLUME is 128, so 0.5 becomes 64.
int toMixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

// Decoded clips, by clip id; freed with the backend (after every channel is halted).
struct MixerAudioBackend::Chunks {
    std::unordered_map<uint64_t, Mix_Chunk*> byClip;
};

MixerAudioBackend::MixerAudioBackend() : m_chunks(std::make_unique<Chunks>()) {}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string& error) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("Mix_OpenAudio: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend() {
    // Channels stop before their chunks are freed, and the chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [id, chunk] : m_chunks->byClip) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudioBackend::play(const AudioClip& clip, float volume, bool loop) {
    // For a new id this inserts a null entry, which the failure path removes again so that a later
    // play retries.
    Mix_Chunk*& chunk = m_chunks->byClip[clip.id()];
    if (!chunk) {
        const auto& bytes = clip.wavBytes();
        // The final 1 makes the mixer close the RWops itself.
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!chunk) {
            Log::warning("sound '{}' cannot be decoded: {}", clip.name(), Mix_GetError());
            m_chunks->byClip.erase(clip.id());
            return -1;
        }
    }
    const int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0) return -1;  // every channel busy: the sound is dropped
    // A channel keeps the volume of its previous sound, so it is set for every play.
    Mix_Volume(ch, toMixVolume(volume));
    return ch;
}

void MixerAudioBackend::setVolume(int channel, float volume) {
    Mix_Volume(channel, toMixVolume(volume));
}
void MixerAudioBackend::stop(int channel) {
    Mix_HaltChannel(channel);
}
bool MixerAudioBackend::playing(int channel) const {
    // Paused channels still count as playing, so a pause does not end their voices.
    return Mix_Playing(channel) != 0;
}
void MixerAudioBackend::pauseAll(bool paused) {
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace te
