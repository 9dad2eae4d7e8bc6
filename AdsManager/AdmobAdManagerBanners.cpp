// The seven banner slots. Each is a fixed size and position with a view and two flags;
// every slot follows one rule, so the rule is written once against a table of slots.

#include "AdsManager/AdmobAdManager.h"
#include "platform/core/Engine.h"
#include "platform/sdk/MobileAds.h"

namespace bd {

namespace {
AdSize fullWidthAdaptive() {
    return AdSize::currentOrientationAnchoredAdaptive(AdSize::kFullWidth);
}
AdSize customWidthAdaptive() {
    return AdSize::currentOrientationAnchoredAdaptive(500);
}

enum Slot {
    TopLeft,
    TopRight,
    RectangleBottomLeft,
    RectangleBottomRight,
    FullAdaptiveTop,
    CustomWidthAdaptiveTop,
    SmartTop
};
}  // namespace

using M = AdmobAdManager;
const AdmobAdManager::BannerSlot AdmobAdManager::kBannerSlots[7] = {
    {&M::bannerViewTopLeft, &M::bannerViewTopLeftLoaded, &M::bannerViewTopLeftShowing,
     &AdSize::banner, AdPosition::TopLeft},
    {&M::bannerViewTopRight, &M::bannerViewTopRightLoaded, &M::bannerViewTopRightShowing,
     &AdSize::banner, AdPosition::TopRight},
    {&M::bannerViewRectangleBottomLeft, &M::bannerViewRectangleBottomLeftLoaded,
     &M::bannerViewRectangleBottomLeftShowing, &AdSize::mediumRectangle, AdPosition::BottomLeft},
    {&M::bannerViewRectangleBottomRight, &M::bannerViewRectangleBottomRightLoaded,
     &M::bannerViewRectangleBottomRightShowing, &AdSize::mediumRectangle, AdPosition::BottomRight},
    {&M::bannerViewFullAdaptiveTop, &M::bannerViewFullAdaptiveTopLoaded,
     &M::bannerViewFullAdaptiveTopShowing, &fullWidthAdaptive, AdPosition::Top},
    {&M::bannerViewCustomWidthAdaptiveTop, &M::bannerViewCustomWidthAdaptiveTopLoaded,
     &M::bannerViewCustomWidthAdaptiveTopShowing, &customWidthAdaptive, AdPosition::Top},
    {&M::bannerViewSmartTop, &M::bannerViewSmartTopLoaded, &M::bannerViewSmartTopShowing,
     &AdSize::smartBanner, AdPosition::Top},
};

// Returns whether an existing, loaded banner was shown again (the caller's extra steps
// follow only then).
bool AdmobAdManager::showSlot(const BannerSlot& slot) {
    if (!(this->*slot.loaded)) {
        // The flags change only when the new banner's load reports.
        this->*slot.view = ShowAdmobBanner(this->*slot.view, slot.size(), slot.position);
        return false;
    }
    if (!(this->*slot.view)) return false;
    (this->*slot.view)->show();
    this->*slot.showing = true;
    return true;
}

void AdmobAdManager::hideSlot(const BannerSlot& slot) {
    if (this->*slot.view) (this->*slot.view)->hide();
    this->*slot.showing = false;
}

void AdmobAdManager::ShowAdMobBannerTopLeft() {
    if (showSlot(kBannerSlots[TopLeft])) log().info("TopLeftShow");
}

void AdmobAdManager::ShowAdMobBannerTopRight() {
    if (showSlot(kBannerSlots[TopRight])) log().info("TopRightShow");
}

void AdmobAdManager::ShowAdMobRectangleBannerBottomLeft() {
    showSlot(kBannerSlots[RectangleBottomLeft]);
}

void AdmobAdManager::ShowAdMobRectangleBannerBottomRight() {
    showSlot(kBannerSlots[RectangleBottomRight]);
}

void AdmobAdManager::ShowAdmobAdpativeBannerTop() {
    // Once the wide banner is up, the two small top banners make way for it.
    if (!showSlot(kBannerSlots[FullAdaptiveTop])) return;
    hideSlot(kBannerSlots[TopLeft]);
    hideSlot(kBannerSlots[TopRight]);
    log().info("TopAdpShow");
}

void AdmobAdManager::ShowAdmobAdpativeBannerTopCustomWidth() {
    showSlot(kBannerSlots[CustomWidthAdaptiveTop]);
}

void AdmobAdManager::ShowAdmobSmartBannerTop() {
    showSlot(kBannerSlots[SmartTop]);
}

void AdmobAdManager::HideAdmobTopLeftBanner() {
    hideSlot(kBannerSlots[TopLeft]);
}

void AdmobAdManager::HideAdmobTopRightBanner() {
    hideSlot(kBannerSlots[TopRight]);
}

void AdmobAdManager::HideAdmobBottomLeftBanner() {
    hideSlot(kBannerSlots[RectangleBottomLeft]);
}

void AdmobAdManager::HideAdmobBottomRightBanner() {
    hideSlot(kBannerSlots[RectangleBottomRight]);
}

void AdmobAdManager::HideAdmobTopBanner() {
    hideSlot(kBannerSlots[FullAdaptiveTop]);
    hideSlot(kBannerSlots[CustomWidthAdaptiveTop]);
    hideSlot(kBannerSlots[SmartTop]);
}

// The bottom-right rectangle is left as it is.
void AdmobAdManager::HideAllAdmobBanners() {
    HideAdmobTopBanner();
    hideSlot(kBannerSlots[RectangleBottomLeft]);
    hideSlot(kBannerSlots[TopLeft]);
    hideSlot(kBannerSlots[TopRight]);
}

std::shared_ptr<BannerView> AdmobAdManager::ShowAdmobBanner(const std::shared_ptr<BannerView>& view,
                                                            AdSize size, AdPosition position) {
    if (view) view->destroy();
    const std::string unit = nextBannerUnit();
    auto created = ads().createBannerView(unit, size, position);
    created->loadAd(CreateAdRequest());
    ListenToAdEvents(created);
    return created;
}

// Creations across all slots walk the id list in order and wrap; an empty entry, or an
// index past the end, stands for the test unit.
std::string AdmobAdManager::nextBannerUnit() {
    if (ShowTestAds) return std::string(kTestBannerId);
    const int n = static_cast<int>(admobBannerIds.size());
    const int i = bannerInc;
    std::string unit = std::string(kTestBannerId);
    if (i >= 0 && i < n && !admobBannerIds[static_cast<std::size_t>(i)].empty()) {
        unit = admobBannerIds[static_cast<std::size_t>(i)];
    }
    bannerInc = i + 1 >= n ? 0 : i + 1;
    return unit;
}

void AdmobAdManager::ListenToAdEvents(const std::shared_ptr<BannerView>& view) {
    const BannerView* raw = view.get();
    view->adLoaded.add(whileAlive([raw](AdmobAdManager& m) { m.ChangeBannerBools(raw, true); }));
    view->adLoadFailed.add(
        whileAlive([raw](AdmobAdManager& m, const AdError&) { m.ChangeBannerBools(raw, false); }));
}

// A view that no slot holds any more (it was replaced) changes nothing.
void AdmobAdManager::ChangeBannerBools(const BannerView* view, bool state) {
    for (const BannerSlot& slot : kBannerSlots) {
        if ((this->*slot.view).get() != view) continue;
        this->*slot.loaded = state;
        this->*slot.showing = state;
        return;
    }
}

}  // namespace bd
