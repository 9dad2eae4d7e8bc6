#pragma once

#include "platform/core/Behaviour.h"

namespace bd {

// Put on a panel: the bottom-left rectangle banner shows while the panel is active. The
// banner is shared, so disabling any such panel hides it, whatever other panels with a
// RectBanner are still up.
class RectBanner : public Behaviour {
  public:
    void onEnable() override;
    void onDisable() override;
    const TypeInfo& typeInfo() const override;

  private:
    bool warned_ = false;
};

}  // namespace bd
