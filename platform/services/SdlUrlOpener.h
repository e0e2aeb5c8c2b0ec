// Opens web addresses through SDL's own call, never through a shell.
#pragma once

#include "platform/services/UrlOpener.h"

namespace bb {

class SdlUrlOpener : public UrlOpener {
protected:
    bool OpenWebAddress(const std::string& url) override;
};

} // namespace bb
