#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

namespace bd {

// A button calls the operations bound to it, by name through each target's operation
// registry, in the order they were bound. A target destroyed since is skipped; a
// disabled or inactive one is still called, as its operation is plain code. A press emits
// "tap" (the button's path).
class Button : public Component {
  public:
    struct Binding {
        Handle<Behaviour> target;
        std::string operation;
        std::optional<int> argument;
    };

    bool interactable = true;

    // Warns when the target has no such operation, or when the argument does not fit it;
    // the binding is kept either way, and calling it reports the fault again.
    void addOnClick(Behaviour& target, std::string operation, std::optional<int> argument = {});
    void removeAllOnClick() { bindings_.clear(); }
    const std::vector<Binding>& onClick() const { return bindings_; }

    // Whether a player could press it now: interactable and on an active object.
    bool pressable() const;
    // A press by the player: does nothing unless pressable. `by` names what pressed it for
    // the change feed ("tap", path, by) when the player's own tap did not: a key's
    // shortcut ("shortcut"), which a recording replays as the key, not as a tap.
    void press(std::string_view by = {});

  private:
    std::vector<Binding> bindings_;
};

}  // namespace bd
