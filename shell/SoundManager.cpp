#include "shell/SoundManager.h"

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/Services.h"

namespace bb {

void SoundManager::Awake() {
    if (!Instance) Instance = this;
    // A reloaded scene brings its own copy; the first manager stays with its table, channels and
    // flag, so the copy loads nothing and goes at its Start (not here: removing an object while it
    // is being activated would pull it from under the activation).
    if (Instance != this) return;
    effectDic.clear();
    Services& services = engine().services();
    // Music clips are read and dropped: a damaged music file shows in the log at start, as an
    // effect's does, while no player plays music yet.
    (void)LoadAllClips(services.resourceRoot, "Sounds/BGM/", Log());
    clips_ = LoadAllClips(services.resourceRoot, "Sounds/SFX/", Log());
    for (const AudioClip& clip : clips_)
        effectDic[clip.name] = &clip;
    isEffectOn = engine().prefs().GetBool("EffectOn", true);
    played_.Reserve();
    gameObject().DontDestroyOnLoad();
}

void SoundManager::Start() {
    if (Instance != this) engine().Destroy(&gameObject());
}

bool SoundManager::PlayEffect(std::string_view _keyName) {
    if (!isEffectOn) return false;
    auto it = effectDic.find(_keyName);
    if (it == effectDic.end()) {
        Log().Log("Sound Manager can not find : " + std::string(_keyName));
        return false;
    }
    for (AudioSource* channel : effectChannel) {
        if (!channel->isPlaying()) {
            channel->clip = it->second;
            channel->Play();
            played_.Next() = it->second;
            break;
        }
    }
    return true;
}

std::vector<const AudioClip*> SoundManager::playedEffects() const {
    return played_.InOrder();
}

void SoundManager::DataSave() {
    if (GameManager::Instance)
        GameManager::Instance->Save("EffectOn", isEffectOn ? 1 : 0);
    else if (!GameManager::Replaying())
        engine().prefs().SetBool("EffectOn", isEffectOn);
}

void SoundManager::PauseSound() {
    DataSave();
    isEffectOn = false;
}

void SoundManager::ResumeSound() {
    isEffectOn = engine().prefs().GetBool("EffectOn", true);
}

void SoundManager::OnIsEffectChange(bool _value) {
    if (_value) return;
    for (AudioSource* channel : effectChannel) {
        channel->Stop();
        channel->clip = nullptr;
    }
}

void PlaySound(const char* name) {
    if (SoundManager::Expected()) SoundManager::Instance->PlayEffect(name);
}

} // namespace bb
