// The art as pictures in memory, for every backend: each sprite of the ArtLibrary painted at its
// screen size, plus anti-aliased discs by whole-pixel radius for rounded corners and particles.
//
// Painted once per screen scale and kept: a window that goes back to a size it had reuses what was
// painted for it, and a new size is painted on worker threads, one painter each, so a resize does
// not stall a frame for long. A sprite object made at run time with the name of an art entry but
// another natural size (an effect drawn bigger than its art) is painted at its own size on first
// use, so it is never drawn scaled up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Picture.h"
#include "platform/render/Viewport.h"

namespace bb {

class ArtLibrary;
class DebugLog;
struct Sprite;

class PictureSet {
public:
    explicit PictureSet(const ArtLibrary& art);
    ~PictureSet();
    PictureSet(const PictureSet&) = delete;
    PictureSet& operator=(const PictureSet&) = delete;

    /// Keeps the art of every new scale in `folder` (created if needed) and reads it from there at
    /// the next start; a damaged file there is ignored with one line in `log`. Empty: no files.
    void SetCacheFolder(std::string folder, DebugLog* log);
    /// Makes the pictures of this screen scale current, painting them if this scale is new.
    void Rebuild(const Viewport& viewport);
    /// The picture of a sprite, or null when the library has no art of that name.
    const Picture* Get(const Sprite* sprite);
    /// The art of a world sprite painted at `width` x `height` pixels (first use paints it), or null
    /// when it has no art or too many sizes have been painted already.
    const Picture* GetSized(const Sprite* sprite, int width, int height);
    /// A white disc of `radius` pixels (1..256), made on first use.
    const Picture* Disc(int radius);

    /// How many pictures have been painted since the start, for tests and benchmarks.
    uint64_t paints() const { return paints_; }

private:
    struct Scale;
    Scale& Current();
    const Picture* Paint(Scale& scale, size_t entry, int width, int height);
    /// The index of a sprite's art entry, by name, remembered per sprite object.
    size_t EntryOf(const Sprite* sprite);
    static constexpr size_t kNoEntry = static_cast<size_t>(-1);

    void PaintAll(Scale& scale);

    const ArtLibrary& art_;
    std::string cacheFolder_;
    DebugLog* log_ = nullptr;
    std::vector<std::unique_ptr<Scale>> scales_;
    Scale* current_ = nullptr;
    std::vector<std::unique_ptr<Picture>> discs_;
    std::unordered_map<const Sprite*, size_t> entryOf_;
    uint64_t paints_ = 0;
};

} // namespace bb
