/*
 * Ids start at 1, so 0 marks a picture not yet sealed, and the atomic counter lets threads seal
 * different pictures at once.
 */
#include "platform/render/Picture.h"

#include <atomic>

namespace bb {

namespace {
std::atomic<uint64_t> g_nextId{1};
}

void Picture::Seal() {
    if (id == 0) id = g_nextId.fetch_add(1, std::memory_order_relaxed);
    ++version;
    const int w = image.width, h = image.height;
    // A single column would pass trivially, so it does not count as uniform rows.
    rowsUniform = w > 1;
    columnsUniform = h > 1;
    for (int y = 0; y < h && (rowsUniform || columnsUniform); ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t p = image.At(x, y);
            if (p != image.At(0, y)) rowsUniform = false;
            if (p != image.At(x, 0)) columnsUniform = false;
        }
    }
}

} // namespace bb
