/*
 * Passes the painted pictures to and from the page's script, which does the storing. Load and Save
 * both flatten the pictures into a size list and a pointer list in the same order, and a 64-bit
 * checksum over the pixels travels as two 32-bit halves. Load works that sum out again before it
 * reports Loaded.
 */
#include "platform/web/PageArtStore.h"

#include <cstdint>
#include <string>
#include <vector>

// artstore.js
extern "C" {
int bb_art_state(int width, int height);
int bb_art_take(int width, int height, int count, const int32_t* sizes, void* const* pixels, uint32_t* sum);
void bb_art_keep(int width, int height, int count, const int32_t* sizes, const void* const* pixels,
                 uint32_t sumLow, uint32_t sumHigh);
}

namespace bb {

namespace {
// The checksum over every picture in order, as written beside the pixels.
template <typename Pictures> uint64_t Sum(const Pictures& pictures) {
    // Each result is fed into the next call, so Load and Save must list the pictures in the same
    // order.
    uint64_t sum = 0;
    for (const auto& p : pictures)
        sum = ArtChecksum(p->image.pixels.data(), p->image.pixels.size(), sum);
    return sum;
}

// Width then height for each picture: 4x2 and 3x5 give {4, 2, 3, 5}.
template <typename Pictures> std::vector<int32_t> Sizes(const Pictures& pictures) {
    std::vector<int32_t> sizes;
    sizes.reserve(pictures.size() * 2);
    for (const auto& p : pictures) {
        sizes.push_back(p->image.width);
        sizes.push_back(p->image.height);
    }
    return sizes;
}
} // namespace

// Any non-zero state counts here, while Load needs exactly 2, so true can still end in Missing.
bool PageArtStore::Arrived(const Viewport& screen) {
    return bb_art_state(screen.screenWidth, screen.screenHeight) != 0;
}

ArtStore::Read PageArtStore::Load(const Viewport& screen, std::vector<std::unique_ptr<Picture>>& pictures,
                                  std::string& why) {
    if (bb_art_state(screen.screenWidth, screen.screenHeight) != 2) return Read::Missing;
    const std::vector<int32_t> sizes = Sizes(pictures);
    std::vector<void*> pixels;
    pixels.reserve(pictures.size());
    for (auto& p : pictures) {
        // Allocated first, as the address taken next is where the script puts the pixels.
        p->image.Allocate();
        pixels.push_back(p->image.pixels.data());
    }
    uint32_t sum[2] = {0, 0};
    const int took = bb_art_take(screen.screenWidth, screen.screenHeight, static_cast<int>(pictures.size()),
                                 sizes.data(), pixels.data(), sum);
    if (took == 0) return Read::Missing;
    if (took < 0) {
        why = "its pictures are not this art's";
        return Read::Damaged;
    }
    // The low half comes first: {7, 1} makes 4294967303. The cast precedes the shift because
    // shifting a 32-bit value by 32 is undefined.
    if (Sum(pictures) != (static_cast<uint64_t>(sum[1]) << 32 | sum[0])) {
        why = "the checksum does not match";
        return Read::Damaged;
    }
    return Read::Loaded;
}

void PageArtStore::Save(const Viewport& screen, const std::vector<const Picture*>& pictures) {
    const std::vector<int32_t> sizes = Sizes(pictures);
    std::vector<const void*> pixels;
    pixels.reserve(pictures.size());
    for (const Picture* p : pictures)
        pixels.push_back(p->image.pixels.data());
    const uint64_t sum = Sum(pictures);
    bb_art_keep(screen.screenWidth, screen.screenHeight, static_cast<int>(pictures.size()), sizes.data(),
                pixels.data(), static_cast<uint32_t>(sum), static_cast<uint32_t>(sum >> 32));
}

std::string PageArtStore::Name(const Viewport& screen) const {
    return "in the browser (IndexedDB boxburst-art, " + std::to_string(screen.screenWidth) + "x" +
           std::to_string(screen.screenHeight) + ")";
}

} // namespace bb
