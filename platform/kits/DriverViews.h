#pragma once

#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace bd {

class SceneObject;

// The views a driver needs, on the driving camera's rig (the chase camera's object): the
// chase view behind the bus and the view from the driver's seat, switched by
// DriveAction::ToggleView or the operation "ToggleView"; and a look to the left or the
// right (DriveAction::LookLeft / LookRight, or the operations), which a second press of
// the same side takes back. In the chase view a look swings the camera round the bus to
// that side. Runs after the chase camera on the same object, so it has the last word on
// the camera's pose. The chase views keep the camera out of walls, terrain and other solids
// between it and the bus: it comes in to just short of the first one.
class DriverViews : public Behaviour {
  public:
    enum class View { Chase, Cab };

    SceneObject* camera = nullptr;  // the driving camera, a child of this object
    // The driver's eyes, in the vehicle's frame: just ahead of a 12 m bus's windscreen, so
    // the bus's own body does not fill the view.
    Vec3 seat{-0.6f, 2.3f, 6.15f};
    float lookDegrees = 75;
    // The chase view's lens: raised above the rig (over a bus's roof) and tipped down, so
    // the road ahead shows over the bus instead of behind it. The rig's place behind the bus
    // is its chase camera's, whatever the game sets it to.
    Vec3 chaseLens{0, 2.6f, 0};
    float chaseTiltDegrees = 16;
    // However the ground lies, the chase view keeps this far above the ground under it, and
    // never looks down more steeply than this, so the horizon stays in a 60 degree view.
    float chaseAboveGround = 2.5f;
    float chaseSteepestDegrees = 24;

    void ToggleView();
    void LookLeft();
    void LookRight();
    View view() const { return view_; }
    int look() const { return look_; }  // -1 left, 0 ahead, 1 right

    void onLateUpdate() override;
    const TypeInfo& typeInfo() const override;

  private:
    static constexpr float kClearance = 0.4f;  // metres kept between the camera and a wall

    // Where a camera that wants to be at `wanted` can be, seen from `above` the bus.
    Vec3 clearOfSolids(Vec3 above, Vec3 wanted) const;
    // The chase camera's pose for a bus at `bus`, looking along `heading`.
    void placeChase(Vec3 bus, const Quat& heading);
    // The highest ground of the vehicle kit's ground sources under a point, if any.
    std::optional<float> groundUnder(Vec3 p) const;

    View view_ = View::Chase;
    int look_ = 0;
};

}  // namespace bd
