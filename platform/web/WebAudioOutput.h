// The sound device through WebAudio: one voice per effect channel of the game. Phones let a page
// make sound only after a touch, so the context is made (or resumed, after the tab was hidden) on
// the first touch, click or key; until then Play reports that nothing played and the players keep
// their clip's time silently, as without a device natively.
//
// A clip becomes a WebAudio buffer the first time it plays; the clip's samples must outlive this
// output (the sound manager keeps its clips for the whole run). A clip loaded without its samples
// (the page makes them when first needed) takes them from the sample source.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"

namespace bb {

class WebAudioOutput : public AudioOutput {
public:
    /// Listens for the first touch.
    WebAudioOutput();
    bool Play(int channel, const AudioClip& clip, float volume) override;
    /// Where a clip without samples gets them: the samples of the clip of that name, kept as long
    /// as this output, or null for none.
    using SampleSource = const std::vector<int16_t>* (*)(const std::string& name);
    void SetSampleSource(SampleSource source) { source_ = source; }
    void Stop(int channel) override;
    /// Suspends the page's audio context while the game is paused, and resumes it after.
    void SetPaused(bool paused) override;

private:
    SampleSource source_ = nullptr;
};

} // namespace bb
