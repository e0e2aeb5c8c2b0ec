// What the page has in place of the resource folder: nothing to download. The sound effects are
// synthesised in memory at start from the same recipes the native build writes as WAV files, so
// every clip has the length its file has and the players keep the same time; the fonts come with
// the page (index.html).
#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/prefs/ResourceDirectory.h"
#include "tools/sfxgen/Effects.h"

namespace bb {

std::string DefaultResourceDirectory() {
    return std::string();
}

std::vector<AudioClip> LoadAllClips(const std::string&, const std::string& folder, DebugLog&) {
    std::vector<AudioClip> clips;
    if (folder != "Sounds/SFX/") return clips; // no music
    for (const sfx::Effect& e : sfx::MakeEffects()) {
        AudioClip clip;
        clip.name = e.name;
        clip.sampleRate = sfx::kRate;
        clip.samples.resize(e.sound.s.size());
        std::transform(e.sound.s.begin(), e.sound.s.end(), clip.samples.begin(), sfx::Sample);
        clip.lengthSeconds = static_cast<float>(clip.samples.size()) / static_cast<float>(clip.sampleRate);
        clips.push_back(std::move(clip));
    }
    // In file-name order, as the folder is read natively.
    std::sort(clips.begin(), clips.end(),
              [](const AudioClip& a, const AudioClip& b) { return a.name < b.name; });
    return clips;
}

} // namespace bb
