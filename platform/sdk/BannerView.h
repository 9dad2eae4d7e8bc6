#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/sdk/AdTypes.h"
#include "platform/sdk/SdkEvent.h"

namespace bd {

class MobileAds;

// A banner at a fixed size and screen position. It appears as soon as a load succeeds
// (a banner that was hidden while its load was pending appears too) and stays until it
// is hidden or destroyed. A later load replaces the earlier one; only the latest reports.
// With a refresh interval set, the view loads itself again after each report.
class BannerView : public std::enable_shared_from_this<BannerView> {
  public:
    // Made by MobileAds::createBannerView.
    BannerView(MobileAds& sdk, std::string adUnitId, AdSize size, AdPosition position);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }

    void loadAd(const AdRequest& request);
    void show();
    void hide();
    void destroy();

    bool loaded() const { return loaded_; }
    bool visible() const { return visible_; }
    bool destroyed() const { return destroyed_; }
    // On the screen now: loaded, not hidden, not destroyed.
    bool displayed() const { return loaded_ && visible_ && !destroyed_; }

    SdkEvent<> adLoaded;
    SdkEvent<const AdError&> adLoadFailed;

  private:
    friend class MobileAds;
    void startLoad();
    void report(std::uint64_t load, bool filled);
    void refresh(std::uint64_t after);

    MobileAds& sdk_;
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    std::uint64_t loads_ = 0;
    bool loaded_ = false;
    bool visible_ = true;
    bool destroyed_ = false;
};

}  // namespace bd
