/*
 * Saves a surface as PNG into the caller's string by giving SDL_image a hand-filled SDL_RWops
 * whose callbacks work on a Sink. The Sink sits on Encode's stack and only points at the string,
 * so the stream must not outlive that call. Write and seek share one position, so bytes already
 * written can be overwritten later.
 */
#include "platform/render/PngEncoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <string>

namespace bb {

namespace {

// A growing in-memory stream: the image library writes through it (and may seek back).
struct Sink {
    std::string* bytes;
    size_t at;
};

Sink& SinkOf(SDL_RWops* rw) {
    return *static_cast<Sink*>(rw->hidden.unknown.data1);
}

Sint64 SDLCALL SinkSize(SDL_RWops* rw) {
    return static_cast<Sint64>(SinkOf(rw).bytes->size());
}

Sint64 SDLCALL SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    Sink& sink = SinkOf(rw);
    Sint64 base = whence == RW_SEEK_SET   ? 0
                  : whence == RW_SEEK_CUR ? static_cast<Sint64>(sink.at)
                                          : static_cast<Sint64>(sink.bytes->size());
    Sint64 to = base + offset;
    // Past the end is accepted: the next write's resize fills the gap with zero bytes.
    if (to < 0) return -1;
    sink.at = static_cast<size_t>(to);
    return to;
}

size_t SDLCALL SinkRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

size_t SDLCALL SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    Sink& sink = SinkOf(rw);
    size_t n = size * count;
    // Grows only when needed: with 10 bytes held, 4 written at 8 make 12, while 4 written at 2
    // replace bytes in place.
    if (sink.bytes->size() < sink.at + n) sink.bytes->resize(sink.at + n);
    if (n > 0) sink.bytes->replace(sink.at, n, static_cast<const char*>(data), n);
    sink.at += n;
    return count;
}

int SDLCALL SinkClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

} // namespace

bool PngEncoder::Encode(SDL_Surface* surface, std::string& png, std::string& why) {
    png.clear();
    Sink sink{&png, 0};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        why = SDL_GetError();
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = SinkSize;
    rw->seek = SinkSeek;
    rw->read = SinkRead;
    rw->write = SinkWrite;
    rw->close = SinkClose;
    rw->hidden.unknown.data1 = &sink;
    if (IMG_SavePNG_RW(surface, rw, /*freedst=*/1) != 0) {
        why = IMG_GetError();
        // Drops any partial output, so a failure leaves the string empty.
        png.clear();
        return false;
    }
    return true;
}

} // namespace bb
