#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace bd {

// The waypoint kit's follower: while enabled, walks its object through the waypoints once,
// at its speed, and stands at the last one. The waypoints are positions in the frame of the
// object's parent, so a path laid out beside a bus moves with the bus.
class PathFollower final : public Behaviour {
  public:
    std::vector<Vec3> waypoints;
    float speed = 1.2f;  // metres per second
    // Starts again from the first waypoint whenever its object is switched on (a camera
    // rig that replays); otherwise a follower goes through its path once.
    bool restartWhenActivated = false;

    bool finished() const { return next_ >= waypoints.size(); }

    void onEnable() override;
    void onUpdate() override;

  private:
    std::size_t next_ = 0;
};

}  // namespace bd
