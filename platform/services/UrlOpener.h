// Opens a web address in the user's browser, for the rate button. Only http and https addresses are
// opened: the address comes from the settings file, and nothing else should be handed to the system.
#pragma once

#include <string>
#include <vector>

namespace bb {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    /// False when the address is refused or the system could not open it.
    bool Open(const std::string& url) {
        if (!IsWebAddress(url)) return false;
        return OpenWebAddress(url);
    }
    static bool IsWebAddress(const std::string& url);

protected:
    virtual bool OpenWebAddress(const std::string& url) = 0;
};

/// Opens nothing and keeps what it was asked to open: headless runs and tests.
class NullUrlOpener : public UrlOpener {
public:
    std::vector<std::string> opened;

protected:
    bool OpenWebAddress(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

} // namespace bb
