#include "platform/services/AdEventHub.h"

#include <algorithm>

namespace bb {

AdSubscription AdEventHub::Subscribe(AdFormat format, AdEventKind kind, AdEventHandler handler) {
    if (++next_ == 0) ++next_; // 0 means "no subscription"
    entries_.push_back(Entry{next_, format, kind, std::move(handler), true});
    return next_;
}

void AdEventHub::Unsubscribe(AdSubscription subscription) {
    for (Entry& e : entries_) {
        if (e.id == subscription) e.live = false;
    }
    if (delivering_ == 0) Compact();
}

void AdEventHub::Raise(const AdEventArgs& args) {
    ++delivering_;
    // By index and up to the count at the start: handlers may add entries, which can move them.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (!entries_[i].live || entries_[i].format != args.format || entries_[i].kind != args.kind) continue;
        // A copy, so the handler can unsubscribe itself while it runs.
        AdEventHandler handler = entries_[i].handler;
        handler(args);
    }
    if (--delivering_ == 0) Compact();
}

size_t AdEventHub::Count(AdFormat format, AdEventKind kind) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.live && e.format == format && e.kind == kind;
    }));
}

void AdEventHub::Compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.live; }),
                   entries_.end());
}

} // namespace bb
