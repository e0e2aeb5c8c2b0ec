// A sound clip loaded once at start: its name (file name without folder or extension), its length,
// and the samples the audio backend plays.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bb {

struct AudioClip {
    std::string name;
    float lengthSeconds = 0.0f;
    int sampleRate = 44100;
    std::vector<int16_t> samples; // mono
};

/// Every ".wav" clip directly in `folder` (relative to the resource root), sorted by name. A missing
/// folder gives none; an unreadable file is skipped with a log line.
class DebugLog;
std::vector<AudioClip> LoadAllClips(const std::string& resourceRoot, const std::string& folder,
                                    DebugLog& log);

} // namespace bb
