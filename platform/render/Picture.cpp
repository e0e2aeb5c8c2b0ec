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
    // A picture whose pixels live elsewhere (a browser label's canvas) has only its size here.
    if (image.pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) {
        rowsUniform = columnsUniform = false;
        return;
    }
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
