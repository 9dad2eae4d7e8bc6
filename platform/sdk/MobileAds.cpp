/*
 * Records what the game asks of the ad network and turns loads and taps into delayed reports.
 * Calls pass through record() or recordSdk() into keep(), which updates the change feed, the verb
 * counts and the recent window. Outcomes travel the other way, from the SdkEventQueue to the
 * game's handlers. The full-screen ad that is up sits in showing_, which present() sets and
 * close() resets.
 */
#include "platform/sdk/MobileAds.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/sdk/SdkEventQueue.h"

namespace bd {

MobileAds::MobileAds(Engine& engine) : engine_(engine), queue_(engine.service<SdkEventQueue>()) {}

const AdFormatSettings& MobileAds::settings(AdFormat format) const {
    return sdkSettings(engine_).of(format);
}

void MobileAds::record(AdFormat format, std::string what) {
    const std::string_view subject = adFormatName(format);
    // The prefix is five characters with its space, so "load home" stores "home". This has to read
    // the text before the next line moves it away.
    if (what.rfind("load ", 0) == 0) lastUnits_[format] = what.substr(5);
    keep(std::string(subject), std::move(what));
}

void MobileAds::recordSdk(std::string what) {
    keep("sdk", std::move(what));
}

void MobileAds::keep(std::string subject, std::string what) {
    engine_.changes().emit("ad-call", subject, what);
    // Counts by first word: "can-show true" and "can-show false" both add to "can-show". A call
    // without a space, such as "show", makes find() return npos, and substr() then takes the whole
    // text.
    ++counts_[{subject, what.substr(0, what.find(' '))}];
    calls_.push({std::move(subject), std::move(what)});
}

void MobileAds::event(AdFormat format, std::string_view what) const {
    engine_.changes().emit("ad-event", adFormatName(format), what);
}

void MobileAds::postReport(double delaySeconds, std::function<void()> report) {
    queue_.post(delaySeconds, std::move(report));
}

void MobileAds::setRaiseAdEventsOnMainThread(bool onMainThread) {
    onMainThread_ = onMainThread;
    recordSdk(std::string("raise-on-main-thread ") + (onMainThread ? "true" : "false"));
}

void MobileAds::initialize(std::function<void()> onComplete) {
    recordSdk("initialize");
    queue_.post(0, [this, done = std::move(onComplete)] {
        // Set before the handler runs, so a handler that asks initialized() gets true.
        initialized_ = true;
        engine_.changes().emit("ad-event", "sdk", "initialized");
        if (done) done();
    });
}

void MobileAds::loadAny(AdFormat format, const std::string& adUnitId, const AdRequest& request,
                        LoadHandler<FullScreenAd> onLoaded) {
    record(format, "load " + adUnitId);
    auto it = std::find_if(lastRequests_.begin(), lastRequests_.end(),
                           [&](const auto& r) { return r.first == format; });
    if (it == lastRequests_.end()) {
        lastRequests_.emplace_back(format, request);
    } else {
        it->second = request;
    }
    const AdFormatSettings& s = settings(format);
    // Fill and latency are taken at the call, so changing the settings while a load is pending
    // affects later loads only.
    const bool filled = s.fill;
    queue_.post(s.latency, [this, format, adUnitId, filled, done = std::move(onLoaded)] {
        if (!filled) {
            event(format, "load-failed");
            if (done) done(nullptr, AdError{adError::kNoFill, "No fill."});
            return;
        }
        // The ad is built on delivery, and the queue keeps no pointer to it; it lives on only if
        // the handler stores it.
        auto ad = makeAd(format, adUnitId);
        event(format, "loaded");
        if (done) done(std::move(ad), std::nullopt);
    });
}

std::shared_ptr<FullScreenAd> MobileAds::makeAd(AdFormat format, const std::string& adUnitId) {
    std::string info = "response sim-" + std::to_string(++responses_) +
                       " (simulated network, unit " + adUnitId + ")";
    // The ad's age counts from here, not from the request: with latency 2 and expire 10, an ad
    // requested at second 0 expires at about second 12.
    const Ticks now = engine_.clock().realTicks();
    // load() casts the result to the requested class without a runtime check, so each full-screen
    // format has to build its own class here.
    switch (format) {
        case AdFormat::Interstitial:
            return std::make_shared<InterstitialAd>(*this, format, adUnitId, std::move(info), now);
        case AdFormat::AppOpen:
            return std::make_shared<AppOpenAd>(*this, format, adUnitId, std::move(info), now);
        case AdFormat::Rewarded:
            return std::make_shared<RewardedAd>(*this, format, adUnitId, std::move(info), now);
        case AdFormat::RewardedInterstitial:
        case AdFormat::Banner:  // banners are BannerViews; never asked for here
            break;
    }
    return std::make_shared<RewardedInterstitialAd>(*this, AdFormat::RewardedInterstitial, adUnitId,
                                                    std::move(info), now);
}

std::shared_ptr<BannerView> MobileAds::createBannerView(const std::string& adUnitId, AdSize size,
                                                        AdPosition position) {
    record(AdFormat::Banner,
           "create " + size.describe() + " " + std::string(adPositionName(position)));
    auto view = std::make_shared<BannerView>(*this, adUnitId, size, position);
    // The list holds weak pointers and does not keep a view alive; dropping the expired ones here
    // stops it growing with every banner ever made.
    std::erase_if(banners_, [](const auto& w) { return w.expired(); });
    banners_.push_back(view);
    return view;
}

int MobileAds::callCount(AdFormat format, std::string_view verb) const {
    const auto found = counts_.find(std::make_pair(std::string(adFormatName(format)), std::string(verb)));
    return found == counts_.end() ? 0 : found->second;
}

std::string MobileAds::lastLoadedUnit(AdFormat format) const {
    const auto found = lastUnits_.find(format);
    return found == lastUnits_.end() ? std::string() : found->second;
}

// The pointer reaches into lastRequests_. A later load of the same format overwrites the request,
// and the first load of another format may move it, so use the pointer before loading again.
const AdRequest* MobileAds::lastRequest(AdFormat format) const {
    for (const auto& [f, request] : lastRequests_) {
        if (f == format) return &request;
    }
    return nullptr;
}

std::vector<ShownBanner> MobileAds::shownBanners() const {
    std::vector<ShownBanner> shown;
    for (const auto& weak : banners_) {
        if (auto view = weak.lock(); view && view->displayed()) {
            shown.push_back({view->adUnitId(), view->size(), view->position()});
        }
    }
    return shown;
}

bool MobileAds::expired(const FullScreenAd& ad) const {
    const double expire = settings(ad.format()).expire;
    // Zero or a negative value means the ad never expires. The setting is read on each check, so a
    // change also applies to ads already loaded.
    if (!(expire > 0)) return false;
    return engine_.clock().realTicks() >= ad.loadedAt_ + secondsToTicks(expire);
}

// The tap is the user's, not the game's: like every other report, the clicked event reaches
// the game at the start of the next frame, never during the call that made it.
bool MobileAds::clickFullScreenAd() {
    if (!showing_) return false;
    // The captured pointer keeps the ad alive until delivery, even if it closes first. It may also
    // be destroyed in between, hence the check inside.
    queue_.post(0, [this, ad = showing_] {
        if (ad->destroyed()) return;
        event(ad->format(), "clicked");
        ad->clicked.raise();
    });
    return true;
}

}  // namespace bd
