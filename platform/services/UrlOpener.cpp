#include "platform/services/UrlOpener.h"

namespace bb {

bool UrlOpener::IsWebAddress(const std::string& url) {
    auto startsWith = [&](const char* prefix) { return url.rfind(prefix, 0) == 0; };
    if (!startsWith("https://") && !startsWith("http://")) return false;
    // One line of printable characters: no control characters or spaces smuggled in.
    for (char c : url) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    }
    return url.size() > 8;
}

} // namespace bb
