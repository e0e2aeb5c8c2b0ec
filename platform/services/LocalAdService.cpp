/*
 * Simulates ads with timers that move only in Advance. Load and show requests change one of three
 * units, and each outcome is queued as an event. Advance runs the load timers first, then the
 * countdown and the reward check, and delivers the queue last, so handlers see state that is
 * already up to date.
 */
#include "platform/services/LocalAdService.h"

#include <algorithm>

namespace bb {

LocalAdService::LocalAdService(LocalAdSettings settings) : settings_(settings) {
    // A negative time counts as zero: a load then finishes on the next Advance.
    settings_.loadSeconds = std::max(0.0f, settings_.loadSeconds);
    settings_.countdownSeconds = std::max(0.0f, settings_.countdownSeconds);
    pending_.reserve(16);
    delivering_.reserve(16);
}

void LocalAdService::Initialize() {
    Queue(AdFormat::Service, AdEventKind::Initialized, "");
}

void LocalAdService::CreateBanner(const std::string& adUnitId, BannerPosition) {
    bannerCreated_ = true;
    // The service loads and refreshes banners itself.
    Load(banner_, adUnitId);
}

void LocalAdService::Load(Unit& unit, const std::string& adUnitId) {
    // A folded request leaves the unit's id and remaining time as they were.
    if (unit.loading || unit.ready) return;
    unit.adUnitId = adUnitId;
    unit.loading = true;
    unit.loadLeft = settings_.loadSeconds;
}

void LocalAdService::Show(Unit& unit, const std::string& adUnitId) {
    // One full-screen ad at a time, across both formats; a refused show leaves the loaded ad
    // ready.
    if (!unit.ready || showing_) {
        Queue(unit.format, AdEventKind::DisplayFailed, adUnitId);
        return;
    }
    // Showing uses the ad up, so the unit needs a new load before it can show again.
    unit.ready = false;
    showing_ = &unit;
    countdown_ = settings_.countdownSeconds;
    rewardPaid_ = false;
    Queue(unit.format, AdEventKind::Displayed, adUnitId);
}

void LocalAdService::Close() {
    if (!showing_ || countdown_ > 0.0f) return;
    Unit& unit = *showing_;
    showing_ = nullptr;
    Queue(unit.format, AdEventKind::Hidden, unit.adUnitId);
}

void LocalAdService::Dismiss() {
    if (!showing_) return;
    countdown_ = 0.0f;
    Unit& unit = *showing_;
    // With nothing showing, Advance no longer reaches the reward check, so an unpaid reward stays
    // unpaid.
    showing_ = nullptr;
    Queue(unit.format, AdEventKind::Hidden, unit.adUnitId);
}

void LocalAdService::AdvanceLoad(Unit& unit, float seconds) {
    if (!unit.loading) return;
    unit.loadLeft -= seconds;
    // With 1 second to load and steps of 0.4, the third Advance finishes it.
    if (unit.loadLeft > 0.0f) return;
    unit.loading = false;
    // Without fill the unit is neither loading nor ready, so it can be asked to load again.
    unit.ready = settings_.fill;
    Queue(unit.format, settings_.fill ? AdEventKind::Loaded : AdEventKind::LoadFailed, unit.adUnitId);
}

void LocalAdService::Advance(float seconds) {
    AdvanceLoad(banner_, seconds);
    AdvanceLoad(interstitial_, seconds);
    AdvanceLoad(rewarded_, seconds);
    if (showing_ && countdown_ > 0.0f) {
        countdown_ = std::max(0.0f, countdown_ - seconds);
    }
    // A rewarded ad pays when it has been watched to the end, before it is closed.
    if (showing_ && countdown_ <= 0.0f && showing_->format == AdFormat::Rewarded && !rewardPaid_) {
        rewardPaid_ = true;
        Queue(AdFormat::Rewarded, AdEventKind::ReceivedReward, showing_->adUnitId);
    }
    Deliver();
}

void LocalAdService::Queue(AdFormat format, AdEventKind kind, const std::string& adUnitId) {
    AdEventArgs args;
    args.format = format;
    args.kind = kind;
    args.adUnitId = adUnitId;
    args.networkName = "local";
    if (kind == AdEventKind::LoadFailed || kind == AdEventKind::DisplayFailed) {
        args.errorCode = kNoFillCode;
        args.errorMessage = kind == AdEventKind::LoadFailed ? "No fill" : "No ad ready";
    }
    if (kind == AdEventKind::ReceivedReward) {
        args.rewardLabel = "reward";
        args.rewardAmount = 1;
    }
    pending_.push_back(std::move(args));
}

void LocalAdService::Deliver() {
    if (pending_.empty()) return;
    // Handlers may queue more (a reload after hidden); those wait for the next Advance.
    delivering_.swap(pending_);
    // The swap keeps this loop valid while handlers push onto pending_.
    for (const AdEventArgs& args : delivering_)
        hub_.Raise(args);
    delivering_.clear();
}

} // namespace bb
