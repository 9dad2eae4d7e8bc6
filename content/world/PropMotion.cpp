/*
 * Moves and lights the animated parts of props, each behaviour working out its state from the
 * clock or from a component it watches. The per-frame ones return early when nothing has changed,
 * so a shut door, a standing figure or a steady traffic light costs little. The target pointers
 * are filled in from outside and null ones are skipped. Lamps change by writing a shape's
 * emission, with black meaning off. Traffic lamps also change tint, and remember the last colours
 * shown so that they write only on a change.
 */
#include "content/world/PropMotion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleController.h"
#include "platform/media/AnimationController.h"
#include "platform/media/VisualShape.h"
#include "platform/physics/Collider.h"

namespace bd {

// Moves openness towards 0 or 1 at a constant rate and places the leaf on the straight line
// between its two positions. With 0.8 seconds to open and a frame of 0.02 s the step is 0.025, so
// a full swing takes about 40 frames.
void DoorLeaf::onUpdate() {
    if (!door || !leaf) return;
    // DoorClose wins when both flags are set.
    const float target = door->getBool("DoorOpen") && !door->getBool("DoorClose") ? 1.0f : 0.0f;
    // The exact comparison is sound because the clamping below lands precisely on 0 or 1.
    if (open_ == target) return;
    // The floor of 0.01 s keeps a zero or negative setting from dividing by zero or running the
    // door backwards.
    const float step = static_cast<float>(engine().clock().deltaTime()) / std::max(secondsToOpen, 0.01f);
    open_ = target > open_ ? std::min(target, open_ + step) : std::max(target, open_ - step);
    leaf->setLocalPosition(closedAt + (openAt - closedAt) * open_);
}

const TypeInfo& DoorLeaf::typeInfo() const {
    static const TypeInfo info = TypeBuilder<DoorLeaf>("DoorLeaf")
                                     .field("secondsToOpen", &DoorLeaf::secondsToOpen)
                                     .build();
    return info;
}

void FigureGait::onUpdate() {
    if (!animation || !leftLeg || !rightLeg) return;
    const bool walk = animation->currentState() == "Walk";
    // The frame after walking stops still passes, with a swing of 0, and so straightens the legs
    // once before the updates go idle.
    if (!walk && !walking_) return;
    walking_ = walk;
    float swing = 0;
    if (walk) {
        phase_ += static_cast<float>(engine().clock().deltaTime()) * stridesPerSecond;
        // Keeps the phase in [0, 1), so it loses no precision over a long walk. At 0.25 the sine
        // is 1 and the legs stand at the full 28 degrees, one forward and one back.
        phase_ -= std::floor(phase_);
        swing = swingDegrees * std::sin(phase_ * 6.2831853f);
    }
    leftLeg->setLocalRotation(Quat::axisAngle({1, 0, 0}, swing));
    rightLeg->setLocalRotation(Quat::axisAngle({1, 0, 0}, -swing));
}

const TypeInfo& FigureGait::typeInfo() const {
    static const TypeInfo info = TypeBuilder<FigureGait>("FigureGait")
                                     .field("stridesPerSecond", &FigureGait::stridesPerSecond)
                                     .field("swingDegrees", &FigureGait::swingDegrees)
                                     .build();
    return info;
}

void RollingWheels::onStart() {
    vehicle_ = object().getComponent<VehicleController>();
}

void RollingWheels::onUpdate() {
    if (!vehicle_ || radius <= 0) return;
    // Speed comes in km/h: 36 becomes 10 m/s, which on a 0.5 m radius turns the wheel 20 radians a
    // second.
    const float metresPerSecond = vehicle_->currentSpeed() / 3.6f;
    if (metresPerSecond == 0) return;
    const float degrees =
        metresPerSecond / radius * kDegreesPerRadian * static_cast<float>(engine().clock().deltaTime());
    const Quat turn = Quat::axisAngle({1, 0, 0}, degrees);
    for (SceneObject* wheel : wheels) {
        // The turn is added to the rotation the hub already has, so it builds up from frame to
        // frame.
        if (wheel) wheel->setLocalRotation(wheel->localRotation() * turn);
    }
}

const TypeInfo& RollingWheels::typeInfo() const {
    static const TypeInfo info =
        TypeBuilder<RollingWheels>("RollingWheels").field("radius", &RollingWheels::radius).build();
    return info;
}

void CameraFlash::onTriggerEnter(Collider& other) {
    if (!flash || !other.object().compareTag("Player")) return;
    flash->emission = {1, 1, 1, 1};
    flashing_ = true;
    startSequence(fade());
}

Sequence CameraFlash::fade() {
    co_await WaitForSecondsRealtime{seconds};
    // Checked again because the pointer may have been cleared during the wait.
    if (flash) flash->emission = {0, 0, 0, 1};
    flashing_ = false;
}

void LampSwitch::light(bool on) {
    for (const Lamp& lamp : lamps) {
        if (lamp.shape) lamp.shape->emission = on ? lamp.glow : Color{0, 0, 0, 1};
    }
}

void LampSwitch::onEnable() {
    light(true);
}

void LampSwitch::onDisable() {
    light(false);
}

const TypeInfo& LampSwitch::typeInfo() const {
    static const TypeInfo info = TypeBuilder<LampSwitch>("LampSwitch").build();
    return info;
}

const TypeInfo& CameraFlash::typeInfo() const {
    static const TypeInfo info =
        TypeBuilder<CameraFlash>("CameraFlash").field("seconds", &CameraFlash::seconds).build();
    return info;
}

namespace {
constexpr Color kDark{0, 0, 0, 1};
constexpr Color kDim{0.35f, 0.35f, 0.35f, 1};
constexpr Color kLit{1, 1, 1, 1};
// The glow of the red, amber and green lamp when lit.
constexpr std::array<Color, 3> kGlow{Color{0.9f, 0.1f, 0.05f, 1}, Color{0.95f, 0.55f, 0.05f, 1},
                                     Color{0.1f, 0.9f, 0.25f, 1}};

// The index must match the order of the lamps in a head and of the glow colours.
std::size_t lampOf(LightColour colour) {
    switch (colour) {
        case LightColour::Red: return 0;
        case LightColour::Amber: return 1;
        case LightColour::Green: return 2;
    }
    return 0;
}
}  // namespace

void TrafficLamps::add(int phase, VisualShape* red, VisualShape* amber, VisualShape* green) {
    heads.push_back({phase, {red, amber, green}});
    // Makes the next update write both phases again, so a head added late is lit without waiting
    // for a colour change.
    fresh_ = false;
}

void TrafficLamps::onEnable() {
    // After a pause off the road the lights have moved on: show them afresh.
    fresh_ = false;
}

void TrafficLamps::onUpdate() {
    const double now = engine().clock().time();
    for (int phase : {0, 1}) {
        const LightColour colour = trafficLightColour(phase, now);
        // The remembered colours start as red, so without the fresh flag a phase that begins red
        // would never be put on the lamps.
        if (fresh_ && colour == shown_[static_cast<std::size_t>(phase)]) continue;
        show(phase, colour);
    }
    fresh_ = true;
}

void TrafficLamps::show(int phase, LightColour colour) {
    shown_[static_cast<std::size_t>(phase)] = colour;
    const std::size_t lit = lampOf(colour);
    for (const Head& head : heads) {
        // Heads are matched by parity: phase 2 follows phase 0, and phase 3 follows phase 1.
        if ((head.phase % 2 == 0) != (phase == 0)) continue;
        for (std::size_t i = 0; i < head.lamps.size(); ++i) {
            VisualShape* lamp = head.lamps[i];
            if (!lamp) continue;
            lamp->emission = i == lit ? kGlow[i] : kDark;
            lamp->tint = i == lit ? kLit : kDim;
        }
    }
}

const TypeInfo& TrafficLamps::typeInfo() const {
    static const TypeInfo info = TypeBuilder<TrafficLamps>("TrafficLamps").build();
    return info;
}

}  // namespace bd
