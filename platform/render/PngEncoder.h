// Encodes a surface as PNG into memory, so that writing the file is a separate, checked step: the
// image library's own file writer does not report a disk that fills part way.
#pragma once

#include <string>

struct SDL_Surface;

namespace bb {

class PngEncoder {
public:
    /// The PNG bytes of `surface` in `png`; false with the reason in `why`.
    static bool Encode(SDL_Surface* surface, std::string& png, std::string& why);
};

} // namespace bb
