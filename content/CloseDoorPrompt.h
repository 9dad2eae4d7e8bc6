#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace bd {

class PathFollower;
class SceneObject;

// Scene content of the stop: once the door has been opened (its button pressed and gone)
// and every passenger walking a path has arrived, the close-door button comes up a little
// later. The game itself never shows that button.
class CloseDoorPrompt : public Behaviour {
  public:
    SceneObject* openButton = nullptr;
    SceneObject* closeButton = nullptr;
    float afterSeconds = 1.0f;

    void onUpdate() override;
    void onLateUpdate() override;
    const TypeInfo& typeInfo() const override;

  private:
    bool passengersSettled() const;

    bool offered_ = false;  // the open button has been up
    bool opened_ = false;   // and pressed
    bool shown_ = false;
    float settled_ = 0;
    // The walkers of the stop, gathered once when the door opens rather than every frame.
    std::vector<Handle<PathFollower>> walkers_;
};

}  // namespace bd
