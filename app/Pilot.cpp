#include "app/Pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/DriveModel.h"
#include "platform/kits/TrafficSystem.h"
#include "platform/kits/VehicleController.h"
#include "platform/kits/VehicleKit.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Shapes.h"

namespace bd {

namespace {

// The decelerations a driver plans with: comfortable for bends and the end of the way,
// firmer for a car ahead. The brake key itself gives full braking (6 m/s²), in bursts.
constexpr float kPlannedBraking = 1.5f;
constexpr float kCarBraking = 3.0f;
// Standing this far behind a car ahead.
constexpr float kCarGap = 3.0f;
// Below this a bus counts as standing (m/s).
constexpr float kStanding = 0.3f;
// Standing stuck this long (wanting to go, nothing ahead to wait for), or this long behind
// a car that does not pull away, it backs off and tries again.
constexpr double kStuckBeforeBackOff = 3.0;
constexpr double kStuckAgainstCar = 8.0;
constexpr double kWaitBeforeBackOff = 40.0;
// Standing this long for a car that does not move (one that waits for the bus itself, or
// stands across its way), it creeps on, stopping only for what is right before its nose.
constexpr double kWaitBeforeCreep = 6.0;
constexpr float kCreepGap = 0.8f;
// A back-off: this far, or for at most this long.
constexpr float kBackOffMetres = 4.0f;
constexpr double kBackOffLongest = 6.0;
// The first metres of the way (a bay to the street) and whenever it is off its line, at
// this speed (m/s).
constexpr float kDepotWay = 50.0f;
constexpr float kCrawl = 20 / 3.6f;
// Within this of the way's end, standing, it has arrived.
constexpr float kArrivedWithin = 3.0f;

float horizontal(Vec3 v) { return std::hypot(v.x, v.z); }

Vec3 flat(Vec3 v) { return Vec3{v.x, 0, v.z}.normalized(); }

// Turn from one direction to the next about the up axis, degrees, positive to the right
// (towards a larger heading).
float turnBetween(Vec3 from, Vec3 to) {
    const float a = std::atan2(from.x, from.z), b = std::atan2(to.x, to.z);
    return std::remainder(b - a, 2 * 3.14159265f) * kDegreesPerRadian;
}

// The speed a driver takes a bend at, by how far it turns: a city corner (90°) at a
// walking pace, a track's bend of 45° (worn round on a 40 m arc) at about 40 km/h.
float bendSpeed(float turnDegrees) {
    const float t = std::fabs(turnDegrees);
    if (t < 8) return 1e9f;
    const float kmh = t >= 45 ? 13 + (90 - std::min(t, 90.0f)) / 45 * 27 : 40 + (45 - t) / 37 * 40;
    return kmh / 3.6f;
}

std::string metres(float m) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", m);
    return text;
}

}  // namespace

Pilot::Pilot(Engine& engine, VehicleController& bus, std::vector<Vec3> way, float kmh)
    : engine_(engine), bus_(bus), way_(std::move(way)), kmh_(kmh) {
    // The bus's size as its solid box (the one it meets things with) has it.
    for (const BoxCollider* box : bus.object().getComponents<BoxCollider>()) {
        if (box->isTrigger) continue;
        halfWidth_ = std::fabs(box->size.x) / 2;
        halfLength_ = std::fabs(box->size.z) / 2;
    }
    if (way_.empty()) way_.push_back(bus.object().position());
    at_.push_back(0);
    for (std::size_t i = 1; i < way_.size(); ++i)
        at_.push_back(at_.back() + horizontal(way_[i] - way_[i - 1]));
    length_ = at_.back();
    time_ = engine.clock().time();
    track();
}

Vec3 Pilot::pointAt(float s) const {
    if (way_.size() == 1 || s <= 0) return way_.front();
    if (s >= length_) return way_.back();
    const auto i = static_cast<std::size_t>(std::upper_bound(at_.begin(), at_.end(), s) - at_.begin());
    const float span = at_[i] - at_[i - 1];
    const float f = span > 0 ? (s - at_[i - 1]) / span : 0;
    return way_[i - 1] + (way_[i] - way_[i - 1]) * f;
}

Vec3 Pilot::directionAt(float s) const {
    if (way_.size() == 1) return flat(bus_.object().rotation().rotate({0, 0, 1}));
    s = std::clamp(s, 0.0f, length_);
    auto i = static_cast<std::size_t>(std::upper_bound(at_.begin(), at_.end(), s) - at_.begin());
    i = std::clamp<std::size_t>(i, 1, way_.size() - 1);
    return flat(way_[i] - way_[i - 1]);
}

// The bus's place along its way: the nearest point of the way a little behind to some way
// ahead of where it was, so that a way that passes near itself is not jumped along.
void Pilot::track() {
    const Vec3 p = bus_.object().position();
    float best = 1e9f, bestAt = along_;
    for (float s = std::max(0.0f, along_ - 10); s <= std::min(length_, along_ + 40); s += 0.25f) {
        const float d = horizontal(pointAt(s) - p);
        if (d < best) best = d, bestAt = s;
    }
    along_ = bestAt;
    offLine_ = best;
}

bool Pilot::arrived() const {
    if (!bus_.engineRunning() || !bus_.controllerEnabled()) return true;
    return remaining() < kArrivedWithin && offLine_ < kArrivedWithin &&
           std::fabs(bus_.signedSpeed()) < kStanding;
}

// The speed to keep now: the set speed, less what the bends ahead, the end of the way and a
// car in the way allow at the deceleration a driver plans with.
float Pilot::wantedSpeed(float speed) {
    float wanted = kmh_ / 3.6f;
    const float look = speed * speed / (2 * kPlannedBraking) + 40;
    for (std::size_t i = 1; i + 1 < way_.size(); ++i) {
        const float d = at_[i] - along_;
        if (d < -12 || d > look) continue;
        const float turn = turnBetween(way_[i] - way_[i - 1], way_[i + 1] - way_[i]);
        const float v = bendSpeed(turn);
        // The turn begins some metres before the corner and lasts past it.
        const float before = std::max(0.0f, d - 8);
        wanted = std::min(wanted, std::sqrt(v * v + 2 * kPlannedBraking * before));
    }
    // Out of the depot at a walking pace, and slowly while off its line (leaving the bay,
    // pushed aside, after backing off), until it is back on it.
    if (along_ < kDepotWay) wanted = std::min(wanted, kCrawl);
    if (offLine_ > 1.0f) wanted = std::min(wanted, kCrawl);
    // Rolling up to the end of the way rather than stopping short of it.
    if (remaining() < kArrivedWithin && offLine_ < kArrivedWithin) return 0;
    wanted = std::min(wanted, std::max(1.0f, std::sqrt(2 * kPlannedBraking * remaining())));
    return wanted;
}

// Metres from the bus's nose to the nearest of the traffic's cars in its way: the way
// ahead, a lane's width of it, as far as the bus needs to stop for it, and the road straight
// ahead of the nose (where a bend's corridor does not reach yet).
float Pilot::obstacleGap(Vec3 forward) {
    const auto& sources = engine_.service<VehicleKit>().obstacles();
    if (sources.empty()) return 1e9f;
    const Vec3 p = bus_.object().position();
    const float speed = std::max(0.0f, bus_.signedSpeed());
    const float reach = speed * speed / (2 * kCarBraking) + kCarGap + 10;
    std::vector<VehicleObstacle> found;
    auto look = [&](Vec3 centre, Vec3 along, float halfLength) {
        WorldBox box;
        box.center = Vec3{centre.x, p.y + 1.5f, centre.z};
        box.axes[2] = along;
        box.axes[0] = Vec3{along.z, 0, -along.x};
        box.axes[1] = {0, 1, 0};
        box.half[0] = halfWidth_ + 0.2f, box.half[1] = 1.5f, box.half[2] = halfLength;
        for (const VehicleObstacles* s : sources) s->overlapping(box, found);
    };
    look(p + forward * (halfLength_ + 2.5f), forward, 2.5f);
    // Creeping past a car that has stood in its way too long: only what is right before the
    // nose counts (the kit's cars are walls to the bus all the same).
    if (waitedFor_ < kWaitBeforeCreep) {
        for (float s = along_ + halfLength_; s < along_ + halfLength_ + reach && s < length_ + 4; s += 4)
            look(pointAt(s + 2), directionAt(s + 2), 2.0f);
    }
    float gap = 1e9f;
    nearestCar_ = 0;
    for (const VehicleObstacle& o : found) {
        float depth = 0;  // the car's half extent along the bus's heading
        for (int a = 0; a < 3; ++a) depth += std::fabs(Vec3::dot(o.box.axes[a], forward)) * o.box.half[a];
        const float ahead = Vec3::dot(o.box.center - p, forward) - halfLength_ - depth;
        if (ahead > -halfLength_ && std::max(0.0f, ahead) < gap) {
            gap = std::max(0.0f, ahead);
            nearestCar_ = o.id;
        }
    }
    return gap;
}

// The solids a nose pushed half a metre on would newly meet: what a blocked bus stands at.
std::string Pilot::solidAhead(Vec3 forward) const {
    auto& world = engine_.service<PhysicsWorld>();
    const Body* body = bus_.object().getComponent<Body>();
    auto boxAt = [&](Vec3 centre) {
        WorldBox box;
        box.center = centre + Vec3{0, 1.8f, 0};
        box.axes[2] = forward;
        box.axes[0] = Vec3{forward.z, 0, -forward.x};
        box.axes[1] = {0, 1, 0};
        box.half[0] = halfWidth_, box.half[1] = 1.35f, box.half[2] = halfLength_;
        return box;
    };
    const Vec3 p = bus_.object().position();
    std::vector<Collider*> now, ahead;
    world.overlapSolids(boxAt(p), body, now);
    world.overlapSolids(boxAt(p + forward * 0.5f), body, ahead);
    std::string names;
    for (Collider* c : ahead) {
        if (std::find(now.begin(), now.end(), c) != now.end()) continue;
        names += (names.empty() ? "" : ", ") + c->object().path();
    }
    for (Collider* c : now) names += (names.empty() ? "" : ", ") + c->object().path() + " (touching)";
    return names;
}

// Pure pursuit: the wheel angle that takes the rear axle on an arc through a point some
// metres ahead on the way.
float Pilot::steerAngle(Vec3 forward, float speed) const {
    const float wheelbase = bus_.handling.wheelbase;
    const Vec3 rear = bus_.object().position() - forward * (wheelbase / 2);
    // No nearer than a bus's tightest turn (about 9 m at full lock), so that the turn into a
    // corner begins where the arc round it does.
    const float lookahead = std::max(11.0f, 4 + speed * 1.0f);
    const float rearAlong = std::max(0.0f, along_ - wheelbase / 2);
    // Past the end, the way's last leg goes on straight: the bus keeps its line to a stop.
    const float at = rearAlong + lookahead;
    const Vec3 target = at <= length_ ? pointAt(at) : way_.back() + directionAt(length_) * (at - length_);
    const Vec3 to = target - rear;
    const float alpha = turnBetween(forward, to) / kDegreesPerRadian;
    // The point behind it (the bus overshot a corner or was pushed off its way): full lock
    // towards it.
    if (std::fabs(alpha) > 1.6f) return alpha > 0 ? 90.0f : -90.0f;
    const float distance = std::max(1.0f, horizontal(to));
    return std::atan(2 * wheelbase * std::sin(alpha) / distance) * kDegreesPerRadian;
}

// The arrows: the wheels turn towards full lock while one is held and back to the middle
// when it is let go, so a driver taps them to hold the angle a bend needs.
float Pilot::tapSteer(float wanted) const {
    const float lock = steerLock(bus_.handling, std::fabs(bus_.signedSpeed()));
    wanted = std::clamp(wanted, -lock, lock);
    const float now = bus_.wheelAngle();
    constexpr float kSlack = 0.6f;
    if (wanted > now + kSlack) return 1;
    if (wanted < now - kSlack) return -1;
    // Close enough: let go while the wheel is on the centre's side of what is wanted,
    // otherwise hold on.
    if (std::fabs(wanted) < kSlack) return 0;
    return wanted > 0 ? (now > wanted ? 0.0f : 1.0f) : (now < wanted ? 0.0f : -1.0f);
}

// Whether one of the traffic's cars touches the bus (half a metre round its box): the kit
// holds a bus against a car as against a wall.
bool Pilot::touchingCar() {
    const SceneObject& bus = bus_.object();
    const WorldBox box = makeWorldBox(bus.position() + Vec3{0, 1.5f, 0}, bus.rotation(), {},
                                      {2 * halfWidth_ + 1, 3, 2 * halfLength_ + 1});
    std::vector<VehicleObstacle> found;
    for (const VehicleObstacles* s : engine_.service<VehicleKit>().obstacles()) s->overlapping(box, found);
    if (found.empty()) return false;
    nearestCar_ = found.front().id;
    return true;
}

// How the car it waits for stands: which way it faces and what it waits for itself.
std::string Pilot::describeCar(std::uint64_t id, Vec3 forward) const {
    for (const TrafficSystem* traffic : engine_.findObjectsOfType<TrafficSystem>()) {
        for (const TrafficSystem::Car& car : traffic->cars()) {
            if (car.id != id) continue;
            const float facing = Vec3::dot(traffic->headingOf(car), forward);
            std::string text = std::string(" (") + (facing < -0.5f ? "facing the bus" : facing > 0.5f ? "going its way" : "across its way");
            text += car.speed < 0.1f ? ", standing" : ", at " + metres(car.speed * 3.6f) + " km/h";
            const Vec3 offset = traffic->object().position() + traffic->pointOf(car) - bus_.object().position();
            const float side = Vec3::dot(offset, Vec3{forward.z, 0, -forward.x});
            if (std::fabs(side) > 0.5f) text += ", " + metres(std::fabs(side)) + " m to its " + (side > 0 ? "right" : "left");
            if (car.heldByBus > 0) text += ", held by the bus";
            else if (car.gap < 1e8f) text += ", " + metres(car.gap) + " m behind what it follows";
            return text + ")";
        }
    }
    return "";
}

void Pilot::noteHold(const std::string& what) {
    if (what != hold_.what) hold_ = {what, time_, 0};
    // The car it stands for is looked up only for the report.
    if (what.find("traffic car") != std::string::npos) hold_.car = nearestCar_;
}

DriveControls Pilot::keys(float dt) {
    time_ = engine_.clock().time();
    track();
    const Vec3 forward = flat(bus_.object().rotation().rotate({0, 0, 1}));
    ++frameInMode_;
    DriveControls c = mode_ == Mode::Drive ? driveKeys(dt, forward) : backOffKeys(dt, forward);
    return c;
}

DriveControls Pilot::driveKeys(float dt, Vec3 forward) {
    DriveControls c;
    const float speed = bus_.signedSpeed();
    const bool standing = std::fabs(speed) < kStanding;
    const float gap = obstacleGap(forward);
    lastGap_ = gap;
    float wanted = wantedSpeed(std::max(0.0f, speed));
    const bool creeping = waitedFor_ >= kWaitBeforeCreep;
    const float keep = creeping ? kCreepGap : kCarGap;
    if (creeping) wanted = std::min(wanted, kCrawl / 2);
    if (gap < 1e8f) wanted = std::min(wanted, std::sqrt(2 * kCarBraking * std::max(0.0f, gap - keep)));
    const bool forCar = gap < 1e8f && wanted < 0.5f;

    c.steer = tapSteer(steerAngle(forward, std::max(0.0f, speed)));
    if (bus_.inReverse()) {
        // Still in reverse from a back-off: the throttle at a standstill selects forward.
        c.throttle = standing && !forCar ? 1.0f : 0.0f;
        c.brake = 0;
        if (!standing) c.throttle = 1;  // in reverse the throttle brakes
    } else if (wanted < 0.5f) {
        // Stop here: brake while rolling, then hold the standstill on the handbrake.
        if (standing) c.handbrake = 1;
        else c.brake = 1;
    } else if (speed < wanted - 0.3f) {
        c.throttle = 1;
    } else if (speed > wanted + 0.8f) {
        if (speed < 1.0f) c.handbrake = 1;
        else c.brake = 1;
    }

    // What holds it: stood still while it wants to go.
    if (standing && !forCar && wanted >= 0.5f) {
        stuckFor_ += dt;
        if (!creeping) waitedFor_ = 0;
        const std::string solid = bus_.blocked() ? solidAhead(forward) : std::string();
        if (gap < 1.0f || touchingCar()) {
            // Nose to a car: it backs off for a standing bus after a few seconds.
            againstCar_ = true;
            noteHold("against a traffic car");
        } else {
            againstCar_ = false;
            noteHold(solid.empty() ? "stuck, nothing in the way found" : "blocked by " + solid);
        }
        if (!solid.empty()) lastBlocker_ = solid;
    } else if (standing && forCar) {
        waitedFor_ += dt;
        stuckFor_ = 0;
        noteHold("waiting for a traffic car " + metres(gap) + " m ahead of its nose");
    } else if (creeping && gap < 1e8f) {
        // Creeping on past it: the wait is not over until the car is behind it.
        stuckFor_ = 0;
    } else {
        stuckFor_ = 0;
        waitedFor_ = 0;
        noteHold("");
    }
    if (stuckFor_ >= (againstCar_ ? kStuckAgainstCar : kStuckBeforeBackOff) ||
        waitedFor_ >= kWaitBeforeBackOff) {
        mode_ = Mode::BackOff;
        frameInMode_ = 0;
        backedFor_ = 0;
        backedFrom_ = bus_.object().position();
        stuckFor_ = waitedFor_ = 0;
        return {};  // the brake let go for a frame, so that pressing it selects reverse
    }
    return c;
}

// Backing off: the brake held at a standstill selects reverse and then drives backwards,
// the wheel turned to swing the nose towards the way; then the throttle, which brakes in
// reverse and at a standstill selects forward again.
DriveControls Pilot::backOffKeys(float dt, Vec3 forward) {
    DriveControls c;
    backedFor_ += dt;
    const float backed = horizontal(bus_.object().position() - backedFrom_);
    const bool done = backed >= kBackOffMetres || backedFor_ >= kBackOffLongest;
    if (done) {
        if (std::fabs(bus_.signedSpeed()) < kStanding || !bus_.inReverse()) {
            mode_ = Mode::Drive;
            frameInMode_ = 0;
            c.throttle = 1;
            return c;
        }
        c.throttle = 1;
        return c;
    }
    c.brake = 1;
    if (bus_.inReverse()) {
        const float want = steerAngle(forward, 0);
        c.steer = std::fabs(want) < 3 ? 0.0f : (want > 0 ? -1.0f : 1.0f);
    }
    return c;
}

std::string Pilot::report() const {
    const Vec3 p = bus_.object().position();
    const float kmh = std::fabs(bus_.signedSpeed()) * 3.6f;
    std::string where = "at (" + metres(p.x) + ", " + metres(p.z) + "), " + metres(along_) +
                        " m along its way of " + metres(length_);
    if (offLine_ > 3) where += ", " + metres(offLine_) + " m off it";
    std::string state = kmh < 1 ? "standing " : "moving at " + metres(kmh) + " km/h ";
    std::string why;
    if (!hold_.what.empty()) {
        const Vec3 forward = flat(bus_.object().rotation().rotate({0, 0, 1}));
        const std::string car = hold_.car ? describeCar(hold_.car, forward) : std::string();
        why = ", " + hold_.what + car + " for " + metres(static_cast<float>(time_ - hold_.since)) + " s";
    } else if (!lastBlocker_.empty()) {
        why = ", last blocked by " + lastBlocker_;
    }
    return "the bus " + state + where + why;
}

std::string runPilot(Engine& engine, Pilot& pilot, double limit, const std::function<void()>& frame) {
    const double until = engine.clock().time() + limit;
    double last = engine.clock().time();
    float dt = 1 / 60.0f;
    while (!pilot.arrived() && engine.clock().time() < until) {
        const DriveControls keys = pilot.keys(dt);
        engine.input().setDrive(keys);
        engine.input().setHorizontalAxis(keys.steer);
        frame();
        const double now = engine.clock().time();
        // A paused game (time scale 0) gets nowhere; it still ends after the limit in real time.
        if (now == last && engine.clock().realtime() > until) break;
        if (now > last) dt = static_cast<float>(now - last);
        last = now;
    }
    engine.input().setDrive({});
    engine.input().setHorizontalAxis(0);
    return pilot.arrived() ? std::string() : pilot.report();
}

}  // namespace bd
