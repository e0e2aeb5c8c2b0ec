// The sound device through SDL2_mixer: one mixer channel per effect channel of the game.
//
// Clips are handed to the mixer the first time they play and kept; the clip's samples must outlive
// this output (the sound manager keeps its clips for the whole run). Without a device, Open fails
// with a message and the game runs on the silent players.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSource.h"

struct Mix_Chunk;

namespace bb {

class SdlAudioOutput : public AudioOutput {
public:
    static constexpr int kSampleRate = 44100;

    SdlAudioOutput() = default;
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    /// Opens the default device with `channels` mixer channels; false with `error` set when there
    /// is none.
    bool Open(int channels, std::string& error);

    bool Play(int channel, const AudioClip& clip, float volume) override;
    void Stop(int channel) override;
    void SetPaused(bool paused) override;

private:
    Mix_Chunk* ChunkFor(const AudioClip& clip);

    bool open_ = false;
    int channels_ = 0;
    std::unordered_map<const AudioClip*, Mix_Chunk*> chunks_;
    std::vector<std::vector<unsigned char>> converted_;
};

} // namespace bb
