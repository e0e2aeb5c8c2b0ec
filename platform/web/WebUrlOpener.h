// Opens a web address in a new tab that cannot reach back into the game's page (no opener). The
// base class lets only http and https addresses through.
#pragma once

#include "platform/services/UrlOpener.h"

namespace bb {

class WebUrlOpener : public UrlOpener {
protected:
    /// True when the browser opened a tab. A tab without opener gives the page no handle on it, so
    /// a blocked pop-up cannot be told from an opened one: both count as opened.
    bool OpenWebAddress(const std::string& url) override;
};

} // namespace bb
