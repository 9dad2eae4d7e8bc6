#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace bd {

class SceneObject;

// Scene content: a panel that a button opens and the same button closes again, and that
// the choices on it close once one is made (the gameplay's control-mode choice). The game's
// own operations are bound beside these, on the same buttons. As the panel opens, the
// choice in use is marked: choice i is in use while shown[i] is shown.
class PanelToggle : public Behaviour {
  public:
    SceneObject* panel = nullptr;
    std::vector<SceneObject*> choices, shown;
    Color inUse{0.25f, 0.75f, 0.35f, 1}, notInUse{1, 1, 1, 1};

    void Toggle();
    void Close();
    const TypeInfo& typeInfo() const override;
};

}  // namespace bd
