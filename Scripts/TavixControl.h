#pragma once

#include "platform/core/Behaviour.h"

namespace bd {

// Reveals the first four children of its object each time it is enabled; it never hides
// them again.
class TavixControl : public Behaviour {
  public:
    void onEnable() override;
    const TypeInfo& typeInfo() const override;

  private:
    bool warned_ = false;
};

}  // namespace bd
