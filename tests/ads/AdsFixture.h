/*
 * Gives the ad tests a headless engine whose first scene holds an ad manager, and records what a
 * run produces: log lines, ad calls, ad events and analytics events. A test builds the fixture,
 * adjusts the SDK settings, calls start or startAndSettle, and then moves time on by frames or
 * seconds. The probe hands out references into the manager, so a test can set its state as well as
 * read it. The manager pointer is null until start has run, so the probe can be used only after
 * that.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AdsManager/AdmobAdManager.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/SceneObject.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/SdkSettings.h"

namespace bd {

// Reads and writes the manager's private state for the tests.
class AdmobAdManagerProbe {
  public:
    explicit AdmobAdManagerProbe(AdmobAdManager& m) : m_(m) {}

    // Holds references, not copies: writing to a member writes to the manager, and a Slot kept
    // across frames shows the present state. It must not outlive the manager.
    struct Slot {
        std::shared_ptr<BannerView>& view;
        bool& loaded;
        bool& showing;
    };
    Slot slot(int index) {
        // The table entry holds pointers to members, and .* applies them to this manager. The
        // index must be a SlotIndex value.
        const auto& s = AdmobAdManager::kBannerSlots[index];
        return {m_.*s.view, m_.*s.loaded, m_.*s.showing};
    }

    std::shared_ptr<InterstitialAd>& interstitial() { return m_._interstitialAd; }
    bool& isLoadingIntersitialAd() { return m_.isLoadingIntersitialAd; }
    std::shared_ptr<AppOpenAd>& appOpen() { return m_.appOpenAd; }
    bool& wentToBackground() { return m_.wentToBackground; }
    std::shared_ptr<RewardedAd>& rewarded() { return m_._rewardedAd; }
    std::shared_ptr<RewardedInterstitialAd>& rewardedInterstitial() {
        return m_._rewardedInterstitialAd;
    }
    bool& isLoadingRewardedINtersitialAd() { return m_.isLoadingRewardedINtersitialAd; }
    bool& isLoadedRewardedIntersitialAd() { return m_.isLoadedRewardedIntersitialAd; }
    int retryAttemptRewarded() const { return m_.retryAttemptRewarded; }
    float currentTimeScale() const { return m_.currentTimeScale; }
    DependencyStatus dependencyStatus() const { return m_.dependencyStatus; }
    bool firebaseInitialized() const { return m_.firebaseInitialized; }
    int bannerInc() const { return m_.bannerInc; }
    void setBannerInc(int i) { m_.bannerInc = i; }

  private:
    AdmobAdManager& m_;
};

namespace test {

inline constexpr const char* kInterstitialUnit = "ca-app-pub-1111111111111111/1000000001";
inline constexpr const char* kAppOpenUnit = "ca-app-pub-1111111111111111/1000000002";
inline constexpr const char* kRewardedUnit = "ca-app-pub-1111111111111111/1000000003";
inline constexpr const char* kRewardedInterstitialUnit = "ca-app-pub-1111111111111111/1000000004";

// The slots in the manager's order.
enum SlotIndex {
    // Counting starts at 0, so TopLeft is entry 0 of kBannerSlots and SmartTop entry 6. Reordering
    // either side alone would make tests look at the wrong slot.
    TopLeft,
    TopRight,
    RectBottomLeft,
    RectBottomRight,
    FullAdaptiveTop,
    CustomWidthTop,
    SmartTop
};

// The defaulted equality lets a test compare a whole recorded list with the expected one, order
// included.
struct Seen {
    std::string subject;
    std::string value;
    friend bool operator==(const Seen&, const Seen&) = default;
};

// An engine at 60 frames a second whose first scene holds an ad manager with every
// format wanted and the scene's own ad units; `configure` changes that before the manager
// is created. A second scene "Other" lets a test load away from the first.
class AdsFixture {
  public:
    // Subscribing here, before start, means that the calls made during start-up are recorded too.
    AdsFixture() : host(engine, 60), sdk(sdkSettings(engine)) {
        logs = std::make_shared<CapturingLogSink>();
        engine.log().addSink(logs);
        // The callback captures this, so the fixture must stay where it was built.
        engine.changes().subscribe([this](const Change& c) {
            const Seen seen{std::string(c.subject), std::string(c.value)};
            if (c.kind == "ad-call") adCalls.push_back(seen);
            if (c.kind == "ad-event") adEvents.push_back(seen);
            if (c.kind == "analytics") analytics.push_back(seen);
        });
    }

    void start(const std::function<void(AdmobAdManager&)>& configure = {}) {
        // Captured by value, so the builder has its own copy and does not refer to start's
        // argument after start has returned.
        engine.scenes().addToBuild("Splash", [configure](Scene& s) {
            auto& m = s.createRoot("AdmobAdManager").addComponent<AdmobAdManager>();
            m.interstitialAdID = kInterstitialUnit;
            m.appOpenAdID = kAppOpenUnit;
            m.rewardedVideoID = kRewardedUnit;
            m.RewardeInterstitialAdID = kRewardedInterstitialUnit;
            m.wantToShowVideoAd = true;
            m.wantToShowRewardedInterstitialAd = true;
            m.showAppOpenAd = true;
            // Runs last, so it can override the values set above.
            if (configure) configure(m);
        });
        engine.scenes().addToBuild("Other", [](Scene& s) { s.createRoot("Thing"); });
        engine.start();
        // Read only after the engine has started, because the scene's builder creates the manager.
        // The fixture does not own it.
        manager = AdmobAdManager::instance.get();
    }

    // Start-up's loads report after 0.5 s; a second is enough for all of them.
    void startAndSettle(const std::function<void(AdmobAdManager&)>& configure = {}) {
        start(configure);
        seconds(1);
    }

    void seconds(double s) { host.runSeconds(s); }
    void frames(long long n) { host.runFrames(n); }

    MobileAds& ads() { return engine.service<MobileAds>(); }
    AdmobAdManagerProbe probe() { return AdmobAdManagerProbe(*manager); }
    int calls(AdFormat f, const char* verb) { return ads().callCount(f, verb); }
    bool logged(LogLevel level, const std::string& text) const {
        return logs->contains(level, text);
    }
    int logCount(const std::string& text) const {
        const auto& lines = logs->lines();
        // Compares the whole text, so a line that merely contains it is not counted.
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const LogLine& l) { return l.text == text; }));
    }
    int eventCount(const std::string& name) const {
        // Matches on the event's name alone, whatever its parameters.
        return static_cast<int>(std::count_if(analytics.begin(), analytics.end(),
                                              [&](const Seen& s) { return s.subject == name; }));
    }
    // The reference is live: a test can change fill or latency between two loads of the same run.
    AdFormatSettings& settings(AdFormat f) { return sdk.of(f); }

    // Declared before the engine: its objects still report while it is torn down.
    std::shared_ptr<CapturingLogSink> logs;
    std::vector<Seen> adCalls, adEvents, analytics;
    Engine engine;
    HeadlessHost host;
    // Members are built in the order of their declaration, and both this and host are made from
    // engine, so engine must stay above them.
    SdkSettings& sdk;
    AdmobAdManager* manager = nullptr;
};

}  // namespace test
}  // namespace bd
