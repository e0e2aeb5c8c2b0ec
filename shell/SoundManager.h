// Plays the game's short sound effects by name, on the first free channel of a fixed set. One saved
// flag switches every effect on or off. Survives a reload of the scene.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/KeptRing.h"
#include "platform/audio/AudioClip.h"

namespace bb {

class AudioSource;

class SoundManager : public Behaviour, public HasInstance<SoundManager> {
public:
    explicit SoundManager(GameObject& owner) : Behaviour(owner) {}

    /// The effect channels, in priority order (scene setting).
    std::vector<AudioSource*> effectChannel;
    /// Looked up by any view of a name: a name is never built into a string to play it (the web's
    /// short strings hold 10 characters, so "blockexplosion" would allocate in every explosion).
    std::map<std::string, const AudioClip*, std::less<>> effectDic;
    bool isEffectOn = true;

    void Awake() override;
    void Start() override;

    /// False when effects are off or the name is unknown; true otherwise, even when every channel
    /// was busy and nothing played.
    bool PlayEffect(std::string_view _keyName);
    void DataSave();
    void PauseSound();
    void ResumeSound();
    void OnIsEffectChange(bool _value);

    /// The effects kept of those played.
    static constexpr size_t kPlayedKept = 4096;

    /// The latest effects that started on a channel (up to kPlayedKept), oldest first, for the state
    /// dump. They are kept in a ring reserved up front, so neither the busy frames of a volley nor
    /// hours of play make it grow.
    std::vector<const AudioClip*> playedEffects() const;

private:
    std::vector<AudioClip> clips_;
    KeptRing<const AudioClip*> played_{kPlayedKept};
};

/// Plays an effect through the scene's sound manager, if there is one (a scene built for a test may
/// have none); the manager decides the rest (effects off, unknown name, busy channels).
void PlaySound(const char* name);

} // namespace bb
