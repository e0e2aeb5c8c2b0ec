/*
 * Plays clips on SDL_mixer channels. Open must succeed before the other calls have an effect; Play
 * then gets the clip's chunk from ChunkFor, which makes it once per clip and points it at sample
 * memory kept elsewhere. The destructor takes down what Open set up.
 */
#include "platform/audio/SdlAudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>

#include "platform/audio/AudioClip.h"

namespace bb {

SdlAudioOutput::~SdlAudioOutput() {
    if (!open_) return;
    // Every channel is halted before the chunks are freed, and the chunks are freed before the
    // mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioOutput::Open(int channels, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Asking first keeps the sound library from printing its own complaints when there is nothing.
    if (SDL_GetNumAudioDevices(0) == 0) {
        const char* driver = SDL_GetCurrentAudioDriver();
        error = std::string("no output device found by the ") + (driver ? driver : "sound") + " driver";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Our format exactly (SDL converts for the device), so clips can be handed over as they are.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 1, 512, nullptr, 0) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    channels_ = channels;
    Mix_AllocateChannels(channels);
    open_ = true;
    return true;
}

// Clips are told apart by address and Mix_QuickLoad_RAW does not copy, so a clip and its samples
// must stay in place while its chunk is in use. A null result is stored too, so a clip that gave
// no chunk is not tried again.
Mix_Chunk* SdlAudioOutput::ChunkFor(const AudioClip& clip) {
    auto it = chunks_.find(&clip);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (!clip.samples.empty()) {
        Uint32 bytes = static_cast<Uint32>(clip.samples.size() * sizeof(int16_t));
        if (clip.sampleRate == kSampleRate) {
            chunk =
                Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip.samples.data())), bytes);
        } else {
            SDL_AudioCVT cvt;
            if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, AUDIO_S16SYS, 1, kSampleRate) >=
                0) {
                // SDL converts in place and needs len times len_mult bytes, since the data may
                // grow on the way.
                std::vector<unsigned char> buffer(static_cast<size_t>(bytes) *
                                                  static_cast<size_t>(cvt.len_mult));
                std::memcpy(buffer.data(), clip.samples.data(), bytes);
                cvt.buf = buffer.data();
                cvt.len = static_cast<int>(bytes);
                if (SDL_ConvertAudio(&cvt) == 0) {
                    // Moving the vector keeps its heap block, so the chunk's data lives as long as
                    // converted_ holds it.
                    converted_.push_back(std::move(buffer));
                    chunk = Mix_QuickLoad_RAW(converted_.back().data(), static_cast<Uint32>(cvt.len_cvt));
                }
            }
        }
    }
    chunks_[&clip] = chunk;
    return chunk;
}

bool SdlAudioOutput::Play(int channel, const AudioClip& clip, float volume) {
    if (!open_ || channel < 0 || channel >= channels_) return false;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return false;
    // MIX_MAX_VOLUME is 128, so a volume of 0.5 gives 64.
    Mix_Volume(channel, static_cast<int>(std::lround(static_cast<double>(volume) * MIX_MAX_VOLUME)));
    return Mix_PlayChannel(channel, chunk, 0) >= 0;
}

void SdlAudioOutput::Stop(int channel) {
    if (open_ && channel >= 0 && channel < channels_) Mix_HaltChannel(channel);
}

void SdlAudioOutput::SetPaused(bool paused) {
    if (!open_) return;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

} // namespace bb
