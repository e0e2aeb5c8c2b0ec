/*
 * Plays a clip on the source's channel if there is an audio output, but judges being busy by the
 * clock alone: Play stores an end time that isPlaying compares against.
 */
#include "platform/audio/AudioSource.h"

#include "platform/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/services/Services.h"

namespace bb {

void AudioSource::Play() {
    if (!clip) return;
    Engine& e = engine();
    endsAt_ = e.time().playedUnscaledTime + static_cast<double>(clip->lengthSeconds);
    if (AudioOutput* out = e.services().audio) out->Play(channel_, *clip, volume);
}

void AudioSource::Stop() {
    endsAt_ = -1.0;
    if (AudioOutput* out = engine().services().audio) out->Stop(channel_);
}

bool AudioSource::isPlaying() const {
    return engine().time().playedUnscaledTime < endsAt_;
}

} // namespace bb
