#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"

namespace bd {

class Body;
class SceneObject;
class TrailRenderer;
class WheelCollider;

// Lays a snow track under each wheel of a vehicle: every frame, after the updates, each
// wheel's trail is put on the ground just under the wheel, turned along the way the vehicle
// slides over that ground, and drawn only while the vehicle moves.
class WheelSnowMarks : public Behaviour {
  public:
    struct Wheel {
        std::string name;                   // a label only
        WheelCollider* collider = nullptr;  // asked first for the ground contact
        SceneObject* visual = nullptr;      // origin and axis of the fallback ray
        TrailRenderer* trail = nullptr;     // a wheel without one is skipped
    };

    std::vector<Wheel> wheels;
    // Metres above the contact point, along the contact normal.
    float surfaceOffset = 0.004f;
    // Length of the fallback ground ray.
    float rayDistance = 1;
    LayerMask groundMask = kAllLayers;
    // Metres per second the body must reach for a track to be drawn.
    float minSpeedToDraw = 0.05f;

    void onCreate() override;
    void onLateUpdate() override;
    const TypeInfo& typeInfo() const override;

  private:
    struct Contact {
        bool found = false;
        Vec3 point;
        Vec3 normal{0, 1, 0};
    };
    Contact contactOf(const Wheel& wheel) const;
    Vec3 trackDirection(Vec3 normal) const;

    Body* rb = nullptr;  // on this object or its nearest ancestor with one
};

}  // namespace bd
