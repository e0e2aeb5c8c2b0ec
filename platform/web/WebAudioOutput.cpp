/*
 * Hands samples and channel commands to the page's script, dropping a negative channel or a clip
 * without samples before the call.
 */
#include "platform/web/WebAudioOutput.h"

#include <cstdint>

#include "platform/audio/AudioClip.h"

// audio.js
extern "C" {
void bb_audio_init();
int bb_audio_play(int channel, const void* clip, const int16_t* samples, int count, int rate, float volume);
void bb_audio_stop(int channel);
void bb_audio_pause(int paused);
}

namespace bb {

WebAudioOutput::WebAudioOutput() {
    bb_audio_init();
}

bool WebAudioOutput::Play(int channel, const AudioClip& clip, float volume) {
    const std::vector<int16_t>* samples = &clip.samples;
    // The clip's own samples come first; source_ is asked only when they are empty, and its null
    // or empty answer makes Play return false.
    if (samples->empty() && source_) samples = source_(clip.name);
    if (channel < 0 || !samples || samples->empty()) return false;
    return bb_audio_play(channel, &clip, samples->data(), static_cast<int>(samples->size()), clip.sampleRate,
                         volume) != 0;
}

void WebAudioOutput::Stop(int channel) {
    if (channel >= 0) bb_audio_stop(channel);
}

void WebAudioOutput::SetPaused(bool paused) {
    bb_audio_pause(paused ? 1 : 0);
}

} // namespace bb
