// The free drive of a vehicle: its pedals and wheel through the drive model, the ground
// under its axles, and the solid colliders in its way.
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <variant>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleController.h"
#include "platform/kits/VehicleKit.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LooseBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace bd {

namespace {
// Slower than this the vehicle counts as standing.
constexpr float kStanding = 0.05f;
// The brake held this long at a standstill selects reverse; the throttle selects forward.
constexpr float kReverseAfter = 0.4f;
// How fast the suspension settles the body on the ground, and the body roll follows the
// cornering (per second).
constexpr float kSettleRate = 12;
constexpr float kRollRate = 4;
// A blocked step slides along the face it meets when it keeps at least this share of its
// speed (a hit shallower than 60 degrees). A squarer hit stops the bus: sliding, it would
// turn the heading along the face by that much in one step and spin the bus round at a
// kerb's corner.
constexpr float kSquareHit = 0.5f;
// Solids whose top is no higher than this above the vehicle's base are ground it rolls
// on, not obstacles: more than a pavement's kerb, less than a city block's bumper-high
// solid.
constexpr float kGroundStep = 0.3f;
// How fast a slide along a face turns the heading towards it (degrees per second): a bus
// that meets a kerb at a slant comes round along it over a few tenths of a second, not in
// one step.
constexpr float kSlideTurnRate = 180;
// and no further than this for each metre it slides (degrees), as a bus's nose pressed along
// a kerb comes round only as it rolls on: at walking pace the full rate swung a bus 20
// degrees in half a second against a kerb or a car, with the wheel straight, and its driver
// took that for the steering going on turning after the key was let go.
constexpr float kSlideTurnPerMetre = 12;
// A slide this soon after the last one goes on along the same contact: its speed into the
// face was lost when it met it (seconds).
constexpr float kSlideContact = 0.25f;
// How far a step may be pushed aside to glance past a corner its side clips.
constexpr float kMostGlance = 0.5f;
// and the speed below which it only creeps off by millimetres (m/s).
constexpr float kGlanceSpeed = 1.0f;
// A slide goes on at any speed above this (m/s): a bus pulling away along a kerb it touches
// slides along it from its first step.
constexpr float kLeastSlide = 1e-3f;
// The radius of a bus's rounded front and back corners on the ground plan (m).
constexpr float kCornerRound = 0.6f;

float unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
Vec3 flatOf(Vec3 v) {
    return {v.x, 0, v.z};
}
float approach(float from, float to, float rate, float dt) {
    return from + (to - from) * std::min(1.0f, rate * dt);
}
// How a vehicle's front (or back, or side) meets a thing at `point`: along the face it stands
// before, turned outwards near the box's corners, which are rounded on kCornerRound, so a
// thing hit off the middle of a bumper is knocked aside, out of the vehicle's way.
Vec3 bumperNormal(const WorldShape& shape, Vec3 point) {
    const WorldBox* box = std::get_if<WorldBox>(&shape);
    if (!box) return flatFaceNormal(shape, point);
    const Vec3 d = flatOf(point - box->center);
    Vec3 out;
    for (int i = 0; i < 3; ++i) {
        const Vec3 side = flatOf(box->axes[i]);
        if (side.length() < 0.5f) continue;  // the top and bottom faces
        const Vec3 axis = side.normalized();
        const float along = Vec3::dot(d, axis);
        const float inner = std::max(0.0f, box->half[i] - kCornerRound);
        out += axis * (along - std::clamp(along, -inner, inner));
    }
    return out.length() > 1e-4f ? out.normalized() : flatFaceNormal(shape, point);
}

// Whether a point lies within a box's outline on the ground plan (under or over it).
bool underBody(const WorldShape& shape, Vec3 point) {
    const WorldBox* box = std::get_if<WorldBox>(&shape);
    if (!box) return false;
    const Vec3 d = flatOf(point - box->center);
    for (int i = 0; i < 3; ++i) {
        const Vec3 side = flatOf(box->axes[i]);
        if (side.length() < 0.5f) continue;  // the top and bottom faces
        if (std::fabs(Vec3::dot(d, side.normalized())) >= box->half[i]) return false;
    }
    return true;
}
}  // namespace

// The fields (set by the game or a test) and, for the active player vehicle, the player's
// driving controls: whichever asks for more. The steering is shaped by the sensitivity
// (shapeSteering); the player's then comes in as a driver turns a wheel (followSteering),
// not at once, so a key held twice as long turns the wheels twice as far.
VehicleController::Controls VehicleController::gatherControls(float dt) {
    Controls c;
    VehicleKit& kit = engine().service<VehicleKit>();
    const float sensitivity = kit.steeringSensitivity();
    c.pedals = {unit(throttleInput), unit(brakeInput), unit(handbrakeInput)};
    c.steer = shapeSteering(steerInput, sensitivity);
    if (isPlayerVehicle && kit.activePlayerVehicle() == this) {
        const DriveControls& in = engine().input().drive();
        c.pedals.throttle = std::max(c.pedals.throttle, unit(in.throttle));
        c.pedals.brake = std::max(c.pedals.brake, unit(in.brake));
        c.pedals.handbrake = std::max(c.pedals.handbrake, unit(in.handbrake));
        playerSteer_ = followSteering(playerSteer_, shapeSteering(in.steer, sensitivity), sensitivity, speed_, dt);
        if (c.steer == 0) c.steer = playerSteer_;
    }
    return c;
}

// No gear lever among the controls: the brake pressed at a standstill (after the bus has
// been brought to a stop and the brake let go) and held engages reverse, where
// the brake pedal drives backwards and the throttle brakes; the throttle at a standstill
// goes forward again.
void VehicleController::chooseGear(const Controls& controls, float dt) {
    const bool standing = std::fabs(speed_) < kStanding;
    if (!standing) {
        standingBraked_ = 0;
        reverseArmed_ = false;
        return;
    }
    // Braking to a stop holds the bus there: reverse needs the brake let go and pressed again.
    if (controls.pedals.brake == 0) reverseArmed_ = true;
    if (reverse_ ? controls.pedals.throttle > 0 && controls.pedals.brake == 0
                 : reverseArmed_ && controls.pedals.brake > 0 && controls.pedals.throttle == 0) {
        standingBraked_ += dt;
        if (reverse_ || standingBraked_ >= kReverseAfter) {
            reverse_ = !reverse_;
            standingBraked_ = 0;
        }
    } else {
        standingBraked_ = 0;
    }
}

void VehicleController::driveFree(float dt, Body* body) {
    const Controls controls = gatherControls(dt);
    const bool anyPedal = controls.pedals.throttle > 0 || controls.pedals.brake > 0 ||
                          controls.pedals.handbrake > 0;
    // A standing vehicle with nothing pressed sleeps: no ground probes, no physics.
    if (speed_ == 0 && !anyPedal && controls.steer == 0 && roll_ == 0) {
        if (body && !body->isSleeping()) body->sleep();
        // The brake let go at a standstill: pressed again, it selects reverse.
        reverseArmed_ = true;
        lastVelocity_ = body ? body->velocity : Vec3{};
        blocked_ = false;
        return;
    }
    chooseGear(controls, dt);
    DrivePedals pedals = controls.pedals;
    if (reverse_) std::swap(pedals.throttle, pedals.brake);
    float speed = nextSpeed(handling, pedals, speed_, slopeSine_, reverse_, dt);
    if (std::fabs(speed) < kStanding && !(pedals.throttle > 0)) speed = 0;
    setSpeedMs(speed);

    // The steering comes shaped already.
    const float target = controls.steer * steerLock(handling, std::fabs(speed_));
    const float turn = handling.steerRate * dt;
    wheelAngle_ = std::clamp(target, wheelAngle_ - turn, wheelAngle_ + turn);
    const float yawStep = yawRate(handling, speed_, wheelAngle_) * dt;
    roll_ = approach(roll_, bodyRoll(handling, speed_, yawStep / dt), kRollRate, dt);
    if (std::fabs(roll_) < 1e-3f && yawStep == 0) roll_ = 0;
    if (bodyShell) bodyShell->setLocalRotation(Quat::axisAngle({0, 0, 1}, roll_));

    // The rear axle rolls along the heading it had and the body turns about it, as a
    // vehicle steered by its front wheels does: the middle (the object's place) comes round
    // half a wheelbase ahead of the axle, on the new heading.
    const float half = handling.wheelbase * 0.5f;
    const Vec3 before = Quat::euler(0, object().rotation().yaw(), 0).rotate({0, 0, 1});
    float yaw = object().rotation().yaw() + yawStep;
    const Quat heading = Quat::euler(0, yaw, 0);
    Vec3 velocity = before * speed_ + (heading.rotate({0, 0, 1}) - before) * (half / dt);
    Vec3 next = object().position() + velocity * dt;
    float pitch = pitch_;
    followGround(next, pitch, dt);
    const Quat pose = Quat::euler(-pitch, yaw, 0);
    const bool wasBlocked = blocked_;
    blocked_ = !clearAt(body, next, pose);
    // A new hit, not the same one pressed on or slid along.
    if (blocked_ && !wasBlocked && slidFor_ <= 0 && std::fabs(speed_) >= 1) {
        ++hits_;
        lastHitSpeed_ = std::fabs(speed_);
    }
    const bool slid = blocked_ && slideAlong(body, velocity, yaw, pitch, next, dt);
    slidFor_ = slid ? kSlideContact : std::max(0.0f, slidFor_ - dt);
    if (blocked_ && !slid && !glancePast(body, velocity, yaw, pitch, next, dt)) {
        // Head-on, into a corner, or against one of the kit's obstacles: the vehicle stops
        // where it is; backing off or steering away frees it.
        gather(body, object().position(), object().rotation());
        keepTouching();
        setSpeedMs(0);
        velocity = {};
        pushLoose(velocity);
        move(body, velocity, dt);
        return;
    }
    keepTouching();
    pushLoose(velocity);
    const Quat turned = Quat::euler(-pitch, yaw, 0);
    pitch_ = pitch;
    slopeSine_ = std::sin(pitch_ / kDegreesPerRadian);
    object().setRotation(turned);
    if (std::fabs(next.y - object().position().y) > 1e-5f) {
        Vec3 at = object().position();
        at.y = next.y;
        object().setPosition(at);
    }
    move(body, velocity, dt);
}

// The ground under the front and the rear axle (the colliders below them, and the kit's
// ground sources such as a terrain, whichever is higher): the body settles at their mean
// height, pitched along the line between them. Where neither axle finds ground the
// vehicle keeps its height and attitude.
void VehicleController::followGround(Vec3& position, float& pitch, float dt) {
    PhysicsWorld& world = engine().service<PhysicsWorld>();
    const std::vector<const VehicleGround*>& grounds = engine().service<VehicleKit>().grounds();
    const float yaw = object().rotation().yaw();
    const Vec3 forward = Quat::euler(0, yaw, 0).rotate({0, 0, 1});
    const float half = handling.wheelbase * 0.5f;
    const float reach = groundReachUp + groundReachDown;
    float heights[2];
    bool found[2];
    for (int axle = 0; axle < 2; ++axle) {
        const Vec3 at = position + forward * (axle == 0 ? half : -half);
        RaycastHit hit;
        Vec3 from{at.x, position.y + groundReachUp, at.z};
        float left = reach;
        found[axle] = world.raycast(from, {0, -1, 0}, left, groundMask, hit);
        // The wheels roll over a knocked cone: loose things are not ground. A ray does not
        // see the box it starts inside, so the next cast starts just within this one.
        for (int k = 0; found[axle] && hit.collider->looseBody() && k < 4; ++k) {
            left -= hit.distance + 1e-4f;
            from.y = hit.point.y - 1e-4f;
            found[axle] = left > 0 && world.raycast(from, {0, -1, 0}, left, groundMask, hit);
        }
        heights[axle] = hit.point.y;
        for (const VehicleGround* ground : grounds) {
            const std::optional<float> surface = ground->heightAt(at.x, at.z);
            if (!surface || !std::isfinite(*surface)) continue;
            heights[axle] = found[axle] ? std::max(heights[axle], *surface) : *surface;
            found[axle] = true;
        }
    }
    if (!found[0] && !found[1]) return;
    const float front = found[0] ? heights[0] : heights[1];
    const float rear = found[1] ? heights[1] : heights[0];
    position.y = approach(position.y, (front + rear) * 0.5f, kSettleRate, dt);
    const float climb = std::atan2(front - rear, handling.wheelbase) * kDegreesPerRadian;
    pitch = approach(pitch, climb, kSettleRate, dt);
}

BoxCollider* VehicleController::solidBox() {
    BoxCollider* box = solidBox_.get();
    if (!box || box->isTrigger || !box->enabled()) {
        box = nullptr;
        for (BoxCollider* b : object().getComponents<BoxCollider>()) {
            if (!b->isTrigger && b->enabled()) box = b;
        }
        solidBox_ = box ? box->handleAs<BoxCollider>() : Handle<BoxCollider>{};
    }
    return box;
}

// The solid colliders and the kit's obstacles (ids told apart by their source's place in
// the list) that the vehicle's box would overlap at this pose. The wheels carry the box over
// the ground: what it meets below its clearance is ground for the axles, not an obstacle.
void VehicleController::gather(Body* body, Vec3 position, Quat rotation) {
    scratch_.clear();
    obstacleScratch_.clear();
    BoxCollider* box = solidBox();
    if (!box || !body) return;
    Vec3 center = box->center, size = box->size;
    const float clearance = std::min(groundClearance, std::fabs(size.y) * 0.5f);
    center.y += clearance * 0.5f;
    size.y = std::fabs(size.y) - clearance;
    const WorldBox shape = makeWorldBox(position, rotation, center, size);
    engine().service<PhysicsWorld>().overlapSolids(shape, body, scratch_);
    // Nor is a solid no higher than a step above the vehicle's base in its way: pitched on
    // a slope, the box's low end dips into the level ground ahead of or behind the wheels.
    const float step = position.y + kGroundStep;
    std::erase_if(scratch_, [step](Collider* c) {
        return !c->looseBody() && c->placedBounds().max.y <= step;
    });
    const std::vector<const VehicleObstacles*>& sources =
        engine().service<VehicleKit>().obstacles();
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const std::size_t first = obstacleScratch_.size();
        sources[i]->overlapping(shape, obstacleScratch_);
        for (std::size_t k = first; k < obstacleScratch_.size(); ++k)
            obstacleScratch_[k].id = obstacleScratch_[k].id * 16 + i;
    }
}

// The pose is allowed unless the vehicle's box would newly overlap a solid collider of
// something else or one of the kit's obstacles, or would go on into one it already
// touches: what it touches (it stopped against it, was placed there, or pushed) holds it
// only when the step heads into the face it stands before, so it can always be driven
// free, and never through. The colliders that would hold it are kept in blockers_, whether
// a kit obstacle would in blockedByObstacle_, and the shapes of all of them in
// blockingShapes_.
bool VehicleController::clearAt(Body* body, Vec3 position, Quat rotation) {
    gather(body, position, rotation);
    blockers_.clear();
    blockingShapes_.clear();
    blockedByObstacle_ = false;
    const Vec3 here = object().position();
    const Vec3 step = flatOf(position - here);
    auto holds = [&](bool touched, const WorldShape& shape) {
        return !touched || Vec3::dot(step, flatFaceNormal(shape, here)) < 0;
    };
    for (Collider* c : scratch_) {
        // Loose things (cones, bins) are knocked away, not driven into: see pushLoose.
        if (c->looseBody()) continue;
        const bool touched = std::any_of(touching_.begin(), touching_.end(),
                                         [c](const Handle<Collider>& t) { return t.get() == c; });
        if (!holds(touched, c->placedShape())) continue;
        blockers_.push_back(c);
        blockingShapes_.push_back(c->placedShape());
    }
    for (const VehicleObstacle& o : obstacleScratch_) {
        const bool touched = std::find(touchingObstacles_.begin(), touchingObstacles_.end(), o.id) !=
                             touchingObstacles_.end();
        if (!holds(touched, WorldShape{o.box})) continue;
        blockedByObstacle_ = true;
        blockingShapes_.push_back(WorldShape{o.box});
    }
    return blockingShapes_.empty();
}

// What the box overlaps at the pose gathered last is what it touches from now on.
void VehicleController::keepTouching() {
    touching_.clear();
    for (Collider* c : scratch_) touching_.push_back(c->handleAs<Collider>());
    touchingObstacles_.clear();
    for (const VehicleObstacle& o : obstacleScratch_) touchingObstacles_.push_back(o.id);
}

// The loose things the box overlaps where it goes are knocked out of its way: each takes
// the impulse of the bumper's face meeting it (the face its centre lies in front of, turned
// outwards at the corners) and the vehicle loses that impulse over its own mass, which for
// a cone against a bus is next to nothing.
void VehicleController::pushLoose(Vec3& velocity) {
    if (std::none_of(scratch_.begin(), scratch_.end(), [](Collider* c) { return c->looseBody(); }))
        return;
    BoxCollider* box = solidBox();
    if (!box) return;
    const float bumper = object().position().y + groundClearance + 0.05f;
    const float roof = box->placedBounds().max.y;
    const WorldShape& shape = box->placedShape();
    Vec3 lost;
    for (Collider* c : scratch_) {
        LooseBody* loose = c->looseBody();
        if (!loose) continue;
        const Vec3 centre = loose->centreOfMass();
        const Vec3 normal = bumperNormal(shape, centre);
        // A thing lying lower than the bumper's lower edge, or lying under the body (a
        // knocked cone on its side), passes under the vehicle as its wheels roll over it.
        const Aabb& bounds = c->placedBounds();
        if (bounds.max.y <= bumper || (centre.y < bumper && underBody(shape, centre))) continue;
        // The face presses on all of the thing it covers, from the bumper's lower edge up:
        // the push acts at the middle of that, above the thing's centre, so it tips over.
        const float low = std::max(bumper, bounds.min.y);
        const float high = std::max(low, std::min(roof, bounds.max.y));
        const Vec3 point{centre.x, std::max(centre.y, (low + high) * 0.5f), centre.z};
        lost += loose->hitBy(velocity, mass, normal, point);
    }
    if (lost == Vec3{} || !(mass > 0)) return;
    const Vec3 forward = object().rotation().rotate({0, 0, 1});
    const Vec3 change = flatOf(lost) * (-1 / mass);
    velocity += change;
    setSpeedMs(speed_ + Vec3::dot(change, flatOf(forward).normalized()));
}

// A step blocked by a solid's corner that the vehicle's side only clips (at a junction's
// corner, keeping a little too far right) is pushed aside by as little as clears it, up to
// kMostGlance, away from what it met: the vehicle glances past the corner instead of
// stopping dead against it; so does one that brushes a traffic car's corner. A face met
// with more of the front than that still stops it.
bool VehicleController::glancePast(Body* body, Vec3& velocity, float yaw, float pitch, Vec3& next,
                                   float dt) {
    if (!(dt > 0) || blockingShapes_.empty()) return false;
    // Running into something, the step may be pushed by a glance's width. Creeping (pulling
    // away from a standstill with the wheel turned towards a kerb it stands against), only
    // by millimetres: the body eases off the kerb as the bus turns away from it, as a real
    // one's overhang would pass over it, instead of standing there for good.
    static constexpr float kRunning[] = {0.1f, 0.2f, 0.35f, kMostGlance};
    static constexpr float kCreeping[] = {0.002f, 0.005f, 0.01f};
    const bool creeping = std::fabs(speed_) < kGlanceSpeed;
    const Vec3 here = object().position();
    const Quat pose = Quat::euler(-pitch, yaw, 0);
    const Vec3 right = Quat::euler(0, yaw, 0).rotate({1, 0, 0});
    // Away from the side what it met lies on (a solid's corner or a traffic car's).
    float side = 0;
    for (const WorldShape& shape : blockingShapes_) {
        const Vec3 centre = std::visit([](const auto& s) { return s.center; }, shape);
        side += Vec3::dot(flatOf(centre - here), right);
    }
    const float away = side > 0 ? -1.0f : 1.0f;
    for (const float aside : creeping ? std::span<const float>(kCreeping) : std::span<const float>(kRunning)) {
        const Vec3 to = next + right * (away * aside);
        if (!clearAt(body, to, pose)) continue;
        // The body carries the vehicle there in this step.
        velocity += right * (away * aside / dt);
        next = to;
        return true;
    }
    return false;
}

// A blocked step keeps the part of its motion along the faces it would have driven into and
// drops the part into them, so a glancing hit deflects the vehicle along a wall or a kerb at
// speed * cos(angle of the hit), once: sliding on, it keeps its speed. The heading comes
// round along the face at kSlideTurnRate, about the corner of the vehicle that meets it,
// so the body stays against the face as a bus pivots on the corner it scrapes. A traffic
// car's box is such a face too: a bus that brushes a standing car slides along it. A hit
// squarer than kSquareHit, or one into a corner, finds no slide. Every pose tried is
// tested like the step itself, so the slide never takes the vehicle into anything.
bool VehicleController::slideAlong(Body* body, Vec3& velocity, float& yaw, float pitch,
                                   Vec3& next, float dt) {
    if (blockingShapes_.empty()) return false;
    const Vec3 here = object().position();
    Vec3 along = flatOf(velocity), faces;
    const float full = along.length();
    // The shapes met: clearAt below refills the list for each pose it tries.
    const std::vector<WorldShape> met = blockingShapes_;
    for (const WorldShape& shape : met) {
        const Vec3 n = flatFaceNormal(shape, here);
        faces += n;
        const float into = Vec3::dot(along, n);
        if (into < 0) along = along - n * into;
    }
    for (const WorldShape& shape : met) {
        if (Vec3::dot(along, flatFaceNormal(shape, here)) < -1e-4f) return false;
    }
    const float slide = along.length();
    if (!(slide > kLeastSlide) || slide < full * kSquareHit) return false;
    // Turning, the middle swings round the rear axle on top of the speed; that swing is no
    // speed along the face, or a bus steered into a kerb would gain speed every frame.
    const float kept = std::min(slidFor_ > 0 ? full : slide, std::fabs(speed_));
    if (!(kept > kLeastSlide)) return false;
    along = along * (kept / slide);
    // The corner of the footprint deepest towards the faces met.
    Vec3 pivot = here;
    if (BoxCollider* box = solidBox()) {
        const WorldBox b = makeWorldBox(here, object().rotation(), box->center, box->size);
        float deepest = std::numeric_limits<float>::max();
        for (const float across : {-1.0f, 1.0f}) {
            for (const float lengthwise : {-1.0f, 1.0f}) {
                const Vec3 corner = flatOf(b.center + b.axes[0] * (across * b.half[0]) +
                                           b.axes[2] * (lengthwise * b.half[2]));
                const float depth = Vec3::dot(corner, faces);
                if (depth < deepest) {
                    deepest = depth;
                    pivot = corner;
                }
            }
        }
    }
    // The nose along the slide, or the tail when reversing.
    const Vec3 nose = along * ((speed_ < 0 ? -1.0f : 1.0f) / kept);
    const float most = std::min(kSlideTurnRate, kSlideTurnPerMetre * kept) * dt;
    const float turn =
        std::clamp(std::remainder(std::atan2(nose.x, nose.z) * kDegreesPerRadian - yaw, 360.0f), -most, most);
    const float was = object().rotation().yaw();
    for (const float heading : {yaw + turn, yaw + turn * 0.5f, yaw, was}) {
        const Vec3 swung = pivot + Quat::euler(0, heading - was, 0).rotate(flatOf(here) - pivot);
        const Vec3 to{swung.x + along.x * dt, next.y, swung.z + along.z * dt};
        if (!clearAt(body, to, Quat::euler(-pitch, heading, 0))) continue;
        yaw = heading;
        velocity = (to - here) * (1 / dt);
        velocity.y = 0;
        next = to;
        setSpeedMs(std::copysign(kept, speed_));
        return true;
    }
    return false;
}

}  // namespace bd
