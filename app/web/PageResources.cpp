// What the page has in place of the resource folder: nothing to download. The sound effects are
// synthesised in memory from the same recipes the native build writes as WAV files, so every clip
// has the length its file has and the players keep the same time; the fonts come with the page
// (index.html). A clip is made when it first plays or between frames after the first, whichever
// comes first (PageResources.h).
#include "app/web/PageResources.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/prefs/ResourceDirectory.h"
#include "tools/sfxgen/Effects.h"

namespace bb {

namespace {
// The samples made so far, by recipe (in the recipes' order); kept for the page's lifetime, as
// the audio output holds on to them.
std::vector<std::unique_ptr<std::vector<int16_t>>>& Made() {
    static std::vector<std::unique_ptr<std::vector<int16_t>>> made(sfx::Recipes().size());
    return made;
}

const std::vector<int16_t>& MakeAt(size_t i) {
    std::unique_ptr<std::vector<int16_t>>& slot = Made()[i];
    if (!slot) {
        const sfx::Buffer sound = sfx::Make(sfx::Recipes()[i]);
        slot = std::make_unique<std::vector<int16_t>>(sound.s.size());
        std::transform(sound.s.begin(), sound.s.end(), slot->begin(), sfx::Sample);
    }
    return *slot;
}
} // namespace

std::string DefaultResourceDirectory() {
    return std::string();
}

std::vector<AudioClip> LoadAllClips(const std::string&, const std::string& folder, DebugLog&) {
    std::vector<AudioClip> clips;
    if (folder != "Sounds/SFX/") return clips; // no music
    for (const sfx::Recipe& r : sfx::Recipes()) {
        AudioClip clip;
        clip.name = r.name;
        clip.sampleRate = sfx::kRate;
        clip.lengthSeconds = static_cast<float>(r.samples) / static_cast<float>(clip.sampleRate);
        clips.push_back(std::move(clip));
    }
    // In file-name order, as the folder is read natively.
    std::sort(clips.begin(), clips.end(),
              [](const AudioClip& a, const AudioClip& b) { return a.name < b.name; });
    return clips;
}

const std::vector<int16_t>* PageClipSamples(const std::string& name) {
    const std::vector<sfx::Recipe>& recipes = sfx::Recipes();
    for (size_t i = 0; i < recipes.size(); ++i)
        if (name == recipes[i].name) return &MakeAt(i);
    return nullptr;
}

bool MakeNextPageSound() {
    for (size_t i = 0; i < Made().size(); ++i) {
        if (!Made()[i]) {
            MakeAt(i);
            return true;
        }
    }
    return false;
}

} // namespace bb
