// Where the art painted for a screen size is kept between starts, so the next start at that size
// takes the pixels instead of painting them: the data folder's files natively (ArtCacheFolder), the
// browser's IndexedDB on the page (PageArtStore).
//
// A store may read asynchronously: Arrived says whether the entry of a size has been read (asking
// starts the read), and until it has, the pictures are painted as if nothing were kept; a late
// entry is taken for what is not painted yet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Picture.h"
#include "platform/render/Viewport.h"

namespace bb {

class ArtStore {
public:
    virtual ~ArtStore() = default;

    enum class Read { Missing, Damaged, Loaded, Refused };
    /// False while the entry for `screen` is still being read. Asking starts the read.
    virtual bool Arrived(const Viewport& screen) = 0;
    /// Fills `pictures` (made at their sizes for `screen`, in the art's order; their pixels are
    /// made by the store, RgbaImage::Allocate, where they are not yet) from the entry.
    /// Refused, with the reason in `why`, when the entry is there but must be left alone (not
    /// read, not written over); Damaged, with the reason in `why`, when it is not whole.
    virtual Read Load(const Viewport& screen, std::vector<std::unique_ptr<Picture>>& pictures,
                      std::string& why) = 0;
    /// Keeps the pictures of `screen` for the next start; a store that cannot keep them says
    /// nothing (the art is painted again next time).
    virtual void Save(const Viewport& screen, const std::vector<const Picture*>& pictures) = 0;
    /// The entry's name, for the log.
    virtual std::string Name(const Viewport& screen) const = 0;
};

/// A word-at-a-time checksum of kept pixels (megabytes, read at every start), chained by `seed`.
inline uint64_t ArtChecksum(const uint32_t* words, size_t n, uint64_t seed) {
    uint64_t a = seed ^ 0x9E3779B97F4A7C15ull, b = 0xC2B2AE3D27D4EB4Full;
    for (size_t i = 0; i < n; ++i) {
        a = (a ^ words[i]) * 0x100000001B3ull;
        b += a ^ (b >> 29);
    }
    return a ^ (b * 31);
}

} // namespace bb
