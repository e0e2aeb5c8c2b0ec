// The DejaVu fonts through SDL2_ttf, opened once per pixel size and weight.
//
// Fonts come from <resourceRoot>/Fonts/ when present, else from the system's DejaVu package. A
// missing font writes one clear line to the log and labels are then skipped; nothing crashes.
#pragma once

#include <map>
#include <string>
#include <utility>

struct _TTF_Font;

namespace bb {

class DebugLog;

class FontCache {
public:
    FontCache(std::string resourceRoot, DebugLog& log);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    /// The font at `pixels` (clamped to 4..512), or null when it cannot be opened.
    _TTF_Font* Get(int pixels, bool bold);

private:
    std::string PathFor(bool bold) const;

    std::string resourceRoot_;
    DebugLog& log_;
    bool ttfReady_ = false;
    bool reported_[2] = {false, false};
    std::map<std::pair<int, bool>, _TTF_Font*> fonts_;
};

} // namespace bb
