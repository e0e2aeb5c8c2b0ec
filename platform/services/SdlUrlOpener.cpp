/*
 * Passes the address to SDL and turns its zero-for-success result into true.
 */
#include "platform/services/SdlUrlOpener.h"

#include <SDL.h>

namespace bb {

bool SdlUrlOpener::OpenWebAddress(const std::string& url) {
    return SDL_OpenURL(url.c_str()) == 0;
}

} // namespace bb
