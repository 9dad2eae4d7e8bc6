#include "AdsManager/AdmobAdManager.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/sdk/MobileAds.h"

namespace bd {

Handle<AdmobAdManager> AdmobAdManager::instance;

namespace {
// The manager of one run must never be seen by the next.
const RunReset resetInstance([] { AdmobAdManager::instance.reset(); });
}  // namespace

bool FieldCodec<DependencyStatus>::fromText(std::string_view text, DependencyStatus& out,
                                            const FieldContext&) {
    const std::optional<DependencyStatus> status = enumFromName<DependencyStatus>(text);
    if (status) out = *status;
    return status.has_value();
}

MobileAds& AdmobAdManager::ads() const {
    return engine().service<MobileAds>();
}

Analytics& AdmobAdManager::analytics() const {
    return engine().service<Analytics>();
}

Log& AdmobAdManager::log() const {
    return engine().log();
}

void AdmobAdManager::onCreate() {
    engine().application().setTargetFrameRate(60);
    if (!instance) instance = self();
    // Every manager survives loads, the one in `instance` or not.
    engine().scenes().keepAcrossLoads(object());
    InitAds();
    FireBaseInitilization();
}

void AdmobAdManager::InitAds() {
    MobileAds& sdk = ads();
    sdk.setRaiseAdEventsOnMainThread(true);
    sdk.initialize(whileAlive([](AdmobAdManager& m) {
        m.log().info("startInit");
        m.OnInitializationComp();
    }));
}

void AdmobAdManager::OnInitializationComp() {
    CheckForAdIds();
    LoadInterstitialAd();
    LoadAppOpenAd();
    LoadRewardedInterstitialAd();
    LoadRewardedAd();
}

void AdmobAdManager::CheckForAdIds() {
    if (!admobBannerIds.empty() && admobBannerIds.front().empty()) {
        admobBannerIds.front() = std::string(kTestBannerId);
    }
}

// The replacement is written into the field, so it holds for the rest of the run.
void AdmobAdManager::applyIdRule(std::string& id, std::string_view testId) const {
    if (id.empty() || ShowTestAds) id = std::string(testId);
}

void AdmobAdManager::FireBaseInitilization() {
    analytics().checkAndFixDependencies(whileAlive([](AdmobAdManager& m, DependencyStatus status) {
        m.dependencyStatus = status;
        if (status == DependencyStatus::Available) {
            m.analytics().setAnalyticsCollectionEnabled(true);
            m.firebaseInitialized = true;
            m.log().info("✅ Firebase initialized successfully");
        } else {
            m.log().error("❌ Could not resolve all Firebase dependencies: " +
                          std::string(dependencyStatusName(status)));
        }
    }));
}

void AdmobAdManager::LogEvent(const std::string& name) {
    if (dependencyStatus != DependencyStatus::Available) return;
    try {
        analytics().logEvent(name);
    } catch (...) {
        // The event is lost; the game goes on as if it had been sent.
    }
}

void AdmobAdManager::gotReward() {
    log().info("Rewarding User");
}

void AdmobAdManager::rewardGarented() {
    // 0.1 as the single-precision number it is, widened: 0.10000000149011612.
    sendDirect("reward_earned", {{"value", static_cast<double>(0.1f)}, {"currency", "USD"}});
}

void AdmobAdManager::sendRevenue(double value, const std::string& currency) {
    sendDirect("ad_revenue", {{"value", value}, {"currency", currency}});
}

// The revenue and reward events go to the SDK whatever the dependency check said. When
// the SDK raises, the event is lost but the ad handler that sent it still runs to its
// end, so the ad's flags and reloads are never left half done.
void AdmobAdManager::sendDirect(const std::string& name,
                                std::vector<AnalyticsParameter> parameters) {
    try {
        analytics().logEvent(name, std::move(parameters));
    } catch (const std::exception& e) {
        log().error("Analytics event " + name + " was not sent: " + e.what());
    }
}

}  // namespace bd
