/*
 * Steps one vehicle per frame and keeps its speed, its body's velocity and its route consistent
 * with each other. An update first reads back what has happened to the body, then ends the route
 * if the vehicle may not drive, and otherwise takes either a route step or a free step. A route
 * step settles the speed, steers towards the next waypoint and hands the resulting velocity to the
 * body. Every velocity given to the body here is also remembered, because a difference at the next
 * update is taken as a change from outside. Clearing the route is what ends a route drive, since
 * driving() only asks whether it holds waypoints.
 */
#include "platform/kits/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleKit.h"
#include "platform/physics/Body.h"

namespace bd {

namespace {
constexpr float kKmhPerMetrePerSecond = 3.6f;
// Closer than this a waypoint counts as reached.
constexpr float kArrival = 0.01f;

// Drops the height, so that slopes and waypoints above or below the vehicle do not count in speeds
// and distances.
Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}
}  // namespace

// km/h is kept beside the signed m/s so that a speed given in km/h reads back exactly.
float VehicleController::currentSpeed() const {
    return speedKmh_;
}

// Only speed_ keeps the sign: -10 m/s reads as 36 km/h.
void VehicleController::setSpeedMs(float metresPerSecond) {
    speed_ = metresPerSecond;
    speedKmh_ = std::fabs(speed_) * kKmhPerMetrePerSecond;
}

// Expects a speed of 0 or more, as the sign would reach the speedometer value too; callers here
// pass the clamped cruise speed.
void VehicleController::setSpeedKmh(float kmh) {
    speed_ = kmh / kKmhPerMetrePerSecond;
    speedKmh_ = kmh;
}

// The speed is left alone, and the route is gone for good: starting the engine again does not
// resume it.
void VehicleController::stopEngine() {
    engineRunning_ = false;
    stopDriving();
}

void VehicleController::setControllerEnabled(bool on) {
    controllerOn_ = on;
    if (!on) stopDriving();
}

// The cruise speed has to change as well, or the next unbraked route step would put the old speed
// back.
void VehicleController::setSpeed(float kmh) {
    cruiseKmh_ = std::clamp(kmh, 0.0f, maxSpeedKmh);
    setSpeedKmh(cruiseKmh_);
    reverse_ = false;
    const Vec3 velocity = object().rotation().rotate({0, 0, 1}) * speed_;
    if (Body* body = object().getComponent<Body>()) {
        body->velocity = velocity;
        // Without this the next read-back would take the new velocity for an outside change and
        // work the speed out again.
        lastVelocity_ = velocity;
    }
}

// Replaces any route under way. The speed is held to 0 to maxSpeedKmh, so with a maximum of 140 a
// request for 200 drives at 140.
void VehicleController::driveRoute(std::vector<Vec3> waypoints, float kmh) {
    route_ = std::move(waypoints);
    next_ = 0;
    cruiseKmh_ = std::clamp(kmh, 0.0f, maxSpeedKmh);
    setSpeedKmh(cruiseKmh_);
    reverse_ = false;
}

void VehicleController::stopDriving() {
    route_.clear();
    next_ = 0;
}

// The switch is remembered even when there is no light object to show it.
void VehicleController::setLowBeamHeadlights(bool on) {
    lowBeam_ = on;
    if (lowBeamHeadlights) lowBeamHeadlights->setActive(on);
}

void VehicleController::setHighBeamHeadlights(bool on) {
    highBeam_ = on;
    if (highBeamHeadlights) highBeamHeadlights->setActive(on);
}

void VehicleController::onEnable() {
    engine().service<VehicleKit>().vehicleEnabled(*this);
}

void VehicleController::onDisable() {
    engine().service<VehicleKit>().vehicleDisabled(*this);
}

void VehicleController::readBackSpeed(const Body* body) {
    if (!body) return;
    // The game stops buses through their bodies; a velocity this controller did not give
    // is the vehicle's speed now.
    if (body->isKinematic) {
        setSpeedMs(0);
    } else if (!(body->velocity == lastVelocity_)) {
        const Vec3 heading = object().rotation().rotate({0, 0, 1});
        const float along = Vec3::dot(flat(body->velocity), flat(heading));
        // The size comes from the whole level velocity, the sign from its part along the heading:
        // facing +z, a velocity of (3, 0, -4) gives -5 m/s.
        setSpeedMs(std::copysign(flat(body->velocity).length(), along));
        lastVelocity_ = body->velocity;
    }
}

// Turns towards the next waypoint and returns the heading. The step is shortened to land on
// the waypoint exactly, so the vehicle never cuts a corner of its route.
Vec3 VehicleController::steerAlongRoute(float dt, float& stepSpeed) {
    // Waypoints already reached are skipped, repeated ones included, so the distance divided by
    // below is at least kArrival.
    const Vec3 here = flat(object().position());
    while (next_ < route_.size() && Vec3::distance(flat(route_[next_]), here) < kArrival) ++next_;
    if (next_ >= route_.size()) {
        stopDriving();
        setSpeedMs(0);
        // The caller copied its step speed before this call, so it must be zeroed too for the body
        // to stop.
        stepSpeed = 0;
        return object().rotation().rotate({0, 0, 1});
    }
    const Vec3 toNext = flat(route_[next_]) - here;
    const float distance = toNext.length();
    const Vec3 heading = toNext * (1.0f / distance);
    // At 20 m/s and a step of 0.05 s the vehicle would go 1 m; with the waypoint 0.4 m away the
    // step speed becomes 8 m/s. speed_ keeps the 20, so the speedometer does not dip at waypoints.
    stepSpeed = std::min(stepSpeed, distance / dt);
    // Yaw is 0 facing +z and 90 facing +x; pitch and roll are reset to level.
    object().setRotation(Quat::euler(0, std::atan2(heading.x, heading.z) * kDegreesPerRadian, 0));
    return heading;
}

void VehicleController::move(Body* body, Vec3 velocity, float dt) {
    if (body) {
        body->velocity = velocity;
        lastVelocity_ = velocity;
        // A zero velocity does not wake the body, so a standing vehicle can stay asleep.
        if (!(velocity == Vec3{})) body->wakeUp();
    } else {
        object().setPosition(object().position() + velocity * dt);
    }
}

void VehicleController::onUpdate() {
    const float dt = engine().clock().deltaTime();
    // The route step divides by dt, so a frame without elapsed time must not get that far.
    if (dt <= 0) return;
    // Looked up once: components are added as the vehicle is built and go only with it.
    if (!body_) {
        if (Body* found = object().getComponent<Body>()) body_ = found->handleAs<Body>();
    }
    Body* body = body_.get();
    // Comes before the checks below, so the speed follows the body even while the engine is off.
    readBackSpeed(body);
    if (!engineRunning_ || !controllerOn_ || (body && body->isKinematic)) {
        stopDriving();
        return;
    }
    if (driving()) {
        stepRoute(dt, body);
    } else {
        driveFree(dt, body);
    }
}

// A route drive holds its speed exactly (a speed camera compares it with its limit); only
// the brakes slow it.
void VehicleController::stepRoute(float dt, Body* body) {
    const Controls controls = gatherControls(dt);
    const float braking = controls.pedals.brake * handling.brakeDeceleration +
                          controls.pedals.handbrake * handling.handbrakeDeceleration;
    if (braking > 0) {
        setSpeedMs(std::max(0.0f, speed_ - braking * dt));
    } else {
        // Once the brakes are released the cruise speed is back in a single step, with no pulling
        // away.
        setSpeedKmh(cruiseKmh_);
    }
    float stepSpeed = speed_;
    const Vec3 heading = steerAlongRoute(dt, stepSpeed);
    move(body, heading * stepSpeed, dt);
}

const TypeInfo& VehicleController::typeInfo() const {
    static const TypeInfo info = [] {
        TypeInfo t = TypeBuilder<VehicleController>("VehicleController")
                         .op("StartEngine", &VehicleController::startEngine)
                         .op("StopEngine", &VehicleController::stopEngine)
                         .field("throttleInput", &VehicleController::throttleInput)
                         .field("brakeInput", &VehicleController::brakeInput)
                         .field("handbrakeInput", &VehicleController::handbrakeInput)
                         .field("steerInput", &VehicleController::steerInput)
                         .field("isPlayerVehicle", &VehicleController::isPlayerVehicle)
                         .build();
        // Refuses every write, so these fields can be read but not set through the type info.
        const auto readOnly = [](Behaviour&, std::string_view, const FieldContext&) {
            return false;
        };
        t.addField({"currentSpeed",
                    [](const Behaviour& b) {
                        return formatFloat(static_cast<const VehicleController&>(b).currentSpeed());
                    },
                    [](Behaviour& b, std::string_view text, const FieldContext& ctx) {
                        float kmh = 0;
                        if (!FieldCodec<float>::fromText(text, kmh, ctx)) return false;
                        // Goes through setSpeed, so a written value is clamped and reaches the
                        // body; text that does not parse changes nothing.
                        static_cast<VehicleController&>(b).setSpeed(kmh);
                        return true;
                    }});
        t.addField({"engineRunning",
                    [](const Behaviour& b) {
                        return FieldCodec<bool>::toText(
                            static_cast<const VehicleController&>(b).engineRunning());
                    },
                    readOnly});
        t.addField({"controllerEnabled",
                    [](const Behaviour& b) {
                        return FieldCodec<bool>::toText(
                            static_cast<const VehicleController&>(b).controllerEnabled());
                    },
                    readOnly});
        t.addField({"lowBeamHeadlights",
                    [](const Behaviour& b) {
                        return FieldCodec<bool>::toText(
                            static_cast<const VehicleController&>(b).lowBeamHeadlightsOn());
                    },
                    readOnly});
        t.addField({"highBeamHeadlights",
                    [](const Behaviour& b) {
                        return FieldCodec<bool>::toText(
                            static_cast<const VehicleController&>(b).highBeamHeadlightsOn());
                    },
                    readOnly});
        return t;
    }();
    return info;
}

}  // namespace bd
