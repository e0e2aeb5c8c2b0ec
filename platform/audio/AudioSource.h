// An audio player: plays its assigned clip and reports whether it is playing.
//
// Without an audio device (headless, or no device found) the player stays busy for the clip's
// length on the unscaled game clock (which stands still while the game is paused, as the device
// does), so the channel rules hold the same everywhere.
#pragma once

#include "platform/Component.h"

namespace bb {

struct AudioClip;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    /// Starts `clip` on the device channel `channel`; false when no device plays it.
    virtual bool Play(int channel, const AudioClip& clip, float volume) = 0;
    virtual void Stop(int channel) = 0;
    /// Holds every channel where it is, or lets them play on (the game paused and resumed).
    virtual void SetPaused(bool paused) { (void)paused; }
};

class AudioSource : public Component {
public:
    explicit AudioSource(GameObject& owner, int channel) : Component(owner), channel_(channel) {}

    const AudioClip* clip = nullptr;
    float volume = 1.0f;

    void Play();
    void Stop();
    bool isPlaying() const;
    int channel() const { return channel_; }

private:
    int channel_;
    double endsAt_ = -1.0;
};

} // namespace bb
