// What the scene draws for an ad service that has no screens of its own (the local one): the banner
// strip and the full-screen ad with its countdown and close button. The scene's view advances the
// service once per frame on the main thread; that is where the service raises its events.
#pragma once

#include "platform/services/AdService.h"

namespace bb {

class AdScreen {
public:
    virtual ~AdScreen() = default;

    /// Moves the service's clock on by `seconds` of real time and delivers what became due.
    virtual void Advance(float seconds) = 0;

    virtual bool bannerVisible() const = 0;
    /// A full-screen ad is up.
    virtual bool showing() const = 0;
    /// Interstitial or rewarded, while showing.
    virtual AdFormat showingFormat() const = 0;
    /// Seconds until the ad can be closed; 0 once it can.
    virtual float secondsLeft() const = 0;
    /// Closes the ad once its countdown has run out; does nothing before.
    virtual void Close() = 0;
    /// Ends the ad at once, whatever its countdown: the ad of a game that went away while it
    /// showed. A rewarded ad whose countdown had not run out pays nothing, as when closed early.
    virtual void Dismiss() = 0;
};

} // namespace bb
