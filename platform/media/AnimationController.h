#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/media/EnabledFlag.h"

namespace bd {

// Drives an object's animation: a set of named bool parameters and the state it plays.
// There are no clips; the game only switches parameters and states and reads them back.
// A disabled controller holds its pose.
class AnimationController final : public Component, public EnabledFlag {
  public:
    AnimationController() = default;
    explicit AnimationController(std::string initialState) : state_(std::move(initialState)) {}

    // Parameters need no declaring: one never set reads as false.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;

    // Switches to the state at once, also while disabled (it shows once enabled again).
    void play(std::string state) { state_ = std::move(state); }
    const std::string& currentState() const { return state_; }

  private:
    std::vector<std::pair<std::string, bool>> bools_;
    std::string state_;
};

}  // namespace bd
