#pragma once

#include "platform/core/Behaviour.h"

namespace bd {

class SceneObject;

// Scene content: a panel that a button opens and the same button closes again, and that
// the choices on it close once one is made (the gameplay's control-mode choice). The game's
// own operations are bound beside these, on the same buttons.
class PanelToggle : public Behaviour {
  public:
    SceneObject* panel = nullptr;

    void Toggle();
    void Close();
    const TypeInfo& typeInfo() const override;
};

}  // namespace bd
