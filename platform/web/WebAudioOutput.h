// The sound device through WebAudio: one voice per effect channel of the game. Phones let a page
// make sound only after a touch, so the context is made (or resumed, after the tab was hidden) on
// the first touch, click or key; until then Play reports that nothing played and the players keep
// their clip's time silently, as without a device natively.
//
// A clip becomes a WebAudio buffer the first time it plays; the clip's samples must outlive this
// output (the sound manager keeps its clips for the whole run).
#pragma once

#include "platform/audio/AudioSource.h"

namespace bb {

class WebAudioOutput : public AudioOutput {
public:
    /// Listens for the first touch.
    WebAudioOutput();
    bool Play(int channel, const AudioClip& clip, float volume) override;
    void Stop(int channel) override;
    /// Suspends the page's audio context while the game is paused, and resumes it after.
    void SetPaused(bool paused) override;
};

} // namespace bb
