#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Input.h"

namespace bd {

class Button;

// Keys and pad buttons as shortcuts for buttons on the screen: a driving action pressed in
// a frame presses the button it stands for, exactly as a tap would, so the game hears of it
// through its own operations, and nothing happens when that button could not be tapped now
// (hidden, greyed out, or on a panel that is closed).
class ButtonShortcuts : public Behaviour {
  public:
    // Picks the button an action presses at the moment it is pressed; none presses nothing.
    using Choice = std::function<Button*()>;

    void add(DriveAction action, Choice choice) {
        shortcuts_.emplace_back(action, std::move(choice));
    }
    // The first of these that can be tapped.
    void add(DriveAction action, std::vector<Button*> buttons);

    void onUpdate() override;

  private:
    std::vector<std::pair<DriveAction, Choice>> shortcuts_;
};

}  // namespace bd
