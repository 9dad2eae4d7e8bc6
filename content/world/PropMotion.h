#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/kits/TrafficNetwork.h"

#include <array>
#include <vector>

namespace bd {

class AnimationController;
class VehicleController;
class SceneObject;
class VisualShape;

// A bus's door leaf, following its door's animation: "DoorOpen" swings it out and slides
// it back along the body, "DoorClose" (or no "DoorOpen") brings it home. It moves only
// while it has somewhere to go.
class DoorLeaf : public Behaviour {
  public:
    AnimationController* door = nullptr;
    SceneObject* leaf = nullptr;
    Vec3 closedAt;
    Vec3 openAt;
    float secondsToOpen = 0.8f;

    void onUpdate() override;
    float openness() const { return open_; }
    const TypeInfo& typeInfo() const override;

  private:
    float open_ = 0;
};

// Swings a figure's legs while its animation is in the state "Walk"; they stand straight
// otherwise.
class FigureGait : public Behaviour {
  public:
    AnimationController* animation = nullptr;
    SceneObject* leftLeg = nullptr;
    SceneObject* rightLeg = nullptr;
    float stridesPerSecond = 1.6f;
    float swingDegrees = 28;

    void onUpdate() override;
    bool walking() const { return walking_; }
    const TypeInfo& typeInfo() const override;

  private:
    bool walking_ = false;
    float phase_ = 0;
};

// Turns a vehicle's wheel hubs about their x axes as fast as the vehicle rolls (its
// controller's speed); standing, they stand.
class RollingWheels : public Behaviour {
  public:
    std::vector<SceneObject*> wheels;
    float radius = 0.5f;  // metres

    void onStart() override;
    void onUpdate() override;
    const TypeInfo& typeInfo() const override;

  private:
    const VehicleController* vehicle_ = nullptr;
};

// A speed camera's flash: a bright burst when a bus drives through the camera's volume.
class CameraFlash : public Behaviour {
  public:
    VisualShape* flash = nullptr;
    float seconds = 0.25f;

    void onTriggerEnter(Collider& other) override;
    bool flashing() const { return flashing_; }
    const TypeInfo& typeInfo() const override;

  private:
    Sequence fade();
    bool flashing_ = false;
};

// Lights a vehicle's lamps while its object is on: it sits on the bus's low-beam object,
// which the headlights switch, so the head and tail lamps glow exactly while the lights are
// on and cost nothing otherwise. The lamps stay on the body (which leans in a corner).
class LampSwitch : public Behaviour {
  public:
    struct Lamp {
        VisualShape* shape = nullptr;
        Color glow;
    };
    std::vector<Lamp> lamps;  // the vehicle's own shapes: they go with it

    void onEnable() override;
    void onDisable() override;
    const TypeInfo& typeInfo() const override;

  private:
    void light(bool on);
};

// The lamps of a level's traffic lights, showing the phase the traffic kit runs
// (`trafficLightColour` at the game's time): the lit lamp glows, the others stand dim. It
// sits on the level's street furniture, so only the level being played pays for it, and
// it touches the lamps only when a phase's colour changes.
class TrafficLamps : public Behaviour {
  public:
    struct Head {
        int phase = 0;
        std::array<VisualShape*, 3> lamps{};  // red, amber, green
    };
    std::vector<Head> heads;

    void add(int phase, VisualShape* red, VisualShape* amber, VisualShape* green);
    void onEnable() override;
    void onUpdate() override;
    // What phase 0 and phase 1 show now (as last put on the lamps).
    LightColour showing(int phase) const { return shown_[phase % 2 == 0 ? 0 : 1]; }
    const TypeInfo& typeInfo() const override;

  private:
    void show(int phase, LightColour colour);
    std::array<LightColour, 2> shown_{LightColour::Red, LightColour::Red};
    bool fresh_ = false;
};

}  // namespace bd
