// The subscriptions of an ad service and the delivery of its events, shared by the local service
// and the test fake. Handlers may subscribe or unsubscribe while an event is being delivered: a
// handler removed during delivery is not called again, one added during delivery waits for the
// next event.
#pragma once

#include <vector>

#include "platform/services/AdService.h"

namespace bb {

class AdEventHub {
public:
    AdEventHub() { entries_.reserve(32); }

    AdSubscription Subscribe(AdFormat format, AdEventKind kind, AdEventHandler handler);
    void Unsubscribe(AdSubscription subscription);
    /// Calls every live handler of the event's format and kind, in order of subscription.
    void Raise(const AdEventArgs& args);
    /// Live handlers of a format and kind.
    size_t Count(AdFormat format, AdEventKind kind) const;

    struct Entry {
        AdSubscription id = 0;
        AdFormat format = AdFormat::Service;
        AdEventKind kind = AdEventKind::Initialized;
        AdEventHandler handler;
        bool live = true;
    };
    /// Every subscription ever made that is still live, in order.
    const std::vector<Entry>& entries() const { return entries_; }

private:
    void Compact();

    std::vector<Entry> entries_;
    AdSubscription next_ = 0;
    int delivering_ = 0;
};

} // namespace bb
