/*
 * Passes the address to the page's script; any nonzero answer counts as opened.
 */
#include "platform/web/WebUrlOpener.h"

// services.js
extern "C" int bb_open_url(const char* url);

namespace bb {

bool WebUrlOpener::OpenWebAddress(const std::string& url) {
    return bb_open_url(url.c_str()) != 0;
}

} // namespace bb
