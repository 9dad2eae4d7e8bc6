#include "platform/kits/TrafficSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/TrafficKit.h"
#include "platform/kits/VehicleController.h"
#include "platform/media/VisualShape.h"
#include "platform/physics/Shapes.h"

namespace bd {

using traffic::flat;
using traffic::unitOr;

namespace {
constexpr float kFree = std::numeric_limits<float>::infinity();
constexpr float kBusHalfLength = 6.0f;
constexpr float kBusHalfWidth = 1.3f;
// How far ahead a car looks for the bus and for lights.
constexpr float kLookAhead = 120;
// Spawn attempts per frame, so that filling a level is spread over a few frames.
constexpr int kSpawnTries = 4;
// A car asks to enter a junction half a second's drive and this far beyond where it could
// stop with a firm brake, so that its claim on the junction is short.
constexpr float kAskMargin = 3;
constexpr float kAskBrake = 4;
// Where it waits to enter: its front this far short of the lane's end.
constexpr float kWaitShort = 0.3f;
// A car turning across oncoming traffic lets an oncoming car that would reach the junction
// within this many seconds go first.
constexpr float kGapSeconds = 5;
// Oncoming cars slower than this are waiting, not coming.
constexpr float kComingSpeed = 1;
// After waiting this long to turn, a driver goes at the next moment no car is crossing his
// way: the cars coming then wait for him.
constexpr float kPatienceSeconds = 10;

}  // namespace

int TrafficSystem::carTarget() const {
    const TrafficKit& kit = engine().service<TrafficKit>();
    if (!kit.enabled()) return 0;
    const int own = std::clamp(maxCars, 0, TrafficKit::kMostCars);
    return kit.carLimit() < 0 ? own : std::min(kit.carLimit(), TrafficKit::kMostCars);
}

float TrafficSystem::laneLength(int lane) const {
    const TrafficLane& l = network.lanes[static_cast<std::size_t>(lane)];
    return Vec3::distance(flat(l.from), flat(l.to));
}

Vec3 TrafficSystem::headingOf(const Car& car) const {
    if (car.s < 0 && junctions_.known(car.crossing))
        return junctions_.headingAt(car.crossing, junctions_.move(car.crossing).length + car.s);
    const TrafficLane& l = network.lanes[static_cast<std::size_t>(car.lane)];
    return unitOr(flat(l.to - l.from), {0, 0, 1});
}

Vec3 TrafficSystem::pointOf(const Car& car) const {
    const TrafficLane& l = network.lanes[static_cast<std::size_t>(car.lane)];
    if (car.s < 0 && junctions_.known(car.crossing)) {
        const JunctionMove& m = junctions_.move(car.crossing);
        return junctions_.pointAt(car.crossing, std::max(m.length + car.s, 0.0f)) +
               Vec3{0, l.from.y, 0};
    }
    return l.from + unitOr(l.to - l.from, {0, 0, 1}) * car.s;
}

float TrafficSystem::toLaneEnd(const Car& car) const {
    return laneLength(car.lane) - car.s - kCarLength * 0.5f;
}

void TrafficSystem::seedOnce() {
    if (seeded_) return;
    seeded_ = true;
    random_.seed(engine().service<TrafficKit>().seed());
}

void TrafficSystem::layOutJunctions() {
    if (junctions_.laneCount() == network.lanes.size()) return;
    junctions_.build(network, kCarLength, kCarWidth);
    for (Car& car : cars_) {
        car.move = junctions_.moveOf(car.lane, car.nextLane);
        car.asking = car.cleared = car.pastLight = false;
        car.crossing = -1;
    }
}

void TrafficSystem::onEnable() {
    if (registered_) return;
    engine().service<VehicleKit>().addObstacles(*this);
    registered_ = true;
}

void TrafficSystem::onDisable() {
    wrongSideFor_ = 0;
    if (SceneObject* hint = wrongSideHint.get()) hint->setActive(false);
    if (!registered_) return;
    engine().service<VehicleKit>().removeObstacles(*this);
    registered_ = false;
}

void TrafficSystem::onDestroy() {
    onDisable();
}

int TrafficSystem::chooseNext(int lane) {
    const auto& next = network.lanes[static_cast<std::size_t>(lane)].next;
    std::vector<int> known;
    for (int n : next) {
        if (laneKnown(n)) known.push_back(n);
    }
    if (known.empty()) return -1;
    return known[static_cast<std::size_t>(random_.range(0, static_cast<int>(known.size())))];
}

bool TrafficSystem::addCar(int lane, float s, float speed) {
    if (!laneKnown(lane)) return false;
    seedOnce();
    layOutJunctions();
    const float length = laneLength(lane);
    if (!(s >= 0) || s > length) return false;
    for (const Car& other : cars_) {
        if (other.lane == lane && std::fabs(other.s - s) < kCarLength + 2 * follow.minGap)
            return false;
    }
    Car car;
    car.id = nextId_++;
    car.lane = lane;
    car.s = s;
    car.speed = std::max(0.0f, speed);
    const float limit = network.lanes[static_cast<std::size_t>(lane)].speedLimitKmh / 3.6f;
    car.desired = limit * random_.range(0.85f, 1.05f);
    car.reaction = random_.range(0.4f, 1.1f);
    car.nextLane = chooseNext(lane);
    car.move = junctions_.moveOf(lane, car.nextLane);

    SceneObject& o = object().addChild("TrafficCar");
    const Color paint = paints.empty()
                            ? Color{0.7f, 0.7f, 0.7f, 1}
                            : paints[static_cast<std::size_t>(
                                  random_.range(0, static_cast<int>(paints.size())))];
    auto& body = o.addComponent<VisualShape>(VisualShape::Kind::Box,
                                             Vec3{kCarWidth, 0.8f, kCarLength}, nullptr, paint);
    body.offset = {0, 0.7f, 0};
    SceneObject& cabin = o.addChild("Cabin");
    auto& glass = cabin.addComponent<VisualShape>(VisualShape::Kind::Box,
                                                  Vec3{kCarWidth - 0.1f, 0.6f, 2.2f}, nullptr,
                                                  Color{0.25f, 0.3f, 0.35f, 1});
    glass.offset = {0, 1.4f, -0.2f};
    for (int w = 0; w < 4; ++w) {
        SceneObject& wheel = o.addChild("Wheel");
        wheel.setLocalPosition({w % 2 == 0 ? -0.85f : 0.85f, 0.32f, w < 2 ? 1.35f : -1.35f});
        wheel.setLocalRotation(Quat::axisAngle({0, 0, 1}, 90));
        wheel.addComponent<VisualShape>(VisualShape::Kind::Cylinder, Vec3{0.64f, 0.25f, 0.64f},
                                        nullptr, Color{0.08f, 0.08f, 0.08f, 1});
    }
    // Lamps at both ends show which way a car faces: one met nose to nose (the bus on the
    // wrong side of the street) is plainly coming the other way.
    const auto lamps = [&](const char* name, float z, Color colour) {
        SceneObject& lamp = o.addChild(name);
        lamp.setLocalPosition({0, 0.9f, z});
        auto& shape = lamp.addComponent<VisualShape>(
            VisualShape::Kind::Box, Vec3{kCarWidth - 0.3f, 0.16f, 0.05f}, nullptr, colour);
        shape.emission = {colour.r * 0.6f, colour.g * 0.6f, colour.b * 0.6f, 1};
    };
    lamps("HeadLamps", kCarLength / 2 + 0.02f, {1, 0.95f, 0.75f, 1});
    lamps("TailLamps", -kCarLength / 2 - 0.02f, {0.85f, 0.05f, 0.05f, 1});
    car.object = o.handle();
    cars_.push_back(car);
    place(cars_.back());
    return true;
}

void TrafficSystem::place(Car& car) {
    SceneObject* o = car.object.get();
    if (!o) return;
    const Vec3 heading = headingOf(car);
    o->setLocalPosition(pointOf(car));
    o->setLocalRotation(Quat::euler(0, std::atan2(heading.x, heading.z) * kDegreesPerRadian, 0));
}

void TrafficSystem::dropCar(std::size_t index) {
    if (SceneObject* o = cars_[index].object.get()) o->destroy();
    cars_.erase(cars_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TrafficSystem::removeFar(Vec3 bus, bool haveBus) {
    const int target = carTarget();
    for (std::size_t i = cars_.size(); i-- > 0;) {
        const bool far = haveBus && Vec3::distance(flat(pointOf(cars_[i])), flat(bus)) > removeRadius;
        if (far || !cars_[i].object || static_cast<int>(i) >= target) dropCar(i);
    }
}

// New cars go on a lane with some of it in the ring around the bus: near enough to matter,
// far enough not to appear before the driver's eyes.
void TrafficSystem::spawnNear(Vec3 bus, bool haveBus) {
    if (!haveBus || network.lanes.empty()) return;
    const int lanes = static_cast<int>(network.lanes.size());
    for (int attempt = 0; attempt < kSpawnTries && static_cast<int>(cars_.size()) < carTarget();
         ++attempt) {
        const int lane = random_.range(0, lanes);
        const float length = laneLength(lane);
        if (length < kCarLength * 2) continue;
        const float s = random_.range(kCarLength, length - kCarLength);
        const TrafficLane& l = network.lanes[static_cast<std::size_t>(lane)];
        const Vec3 at = l.from + unitOr(l.to - l.from, {0, 0, 1}) * s;
        const float d = Vec3::distance(flat(at), flat(bus));
        if (d < clearOfBus || d > spawnRadius) continue;
        addCar(lane, s, 0.6f * l.speedLimitKmh / 3.6f);
    }
}

// Only the lanes that hold cars are touched, so a level of many lanes and few cars files
// them in the time of the cars.
void TrafficSystem::fileByLane() {
    byLane_.resize(network.lanes.size());
    for (const int lane : filedLanes_) byLane_[static_cast<std::size_t>(lane)].clear();
    filedLanes_.clear();
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        auto& list = byLane_[static_cast<std::size_t>(cars_[i].lane)];
        if (list.empty()) filedLanes_.push_back(cars_[i].lane);
        list.push_back(i);
    }
    for (const int lane : filedLanes_) {
        auto& list = byLane_[static_cast<std::size_t>(lane)];
        std::sort(list.begin(), list.end(), [this](std::size_t a, std::size_t b) {
            return cars_[a].s != cars_[b].s ? cars_[a].s < cars_[b].s : cars_[a].id < cars_[b].id;
        });
    }
}

// The next car along the car's way: further along its lane, or else the last one on the
// lane it goes on to (crossing the junction or just past it).
TrafficSystem::Ahead TrafficSystem::carAhead(std::size_t index) const {
    const Car& car = cars_[index];
    const auto& list = byLane_[static_cast<std::size_t>(car.lane)];
    const auto at = std::find(list.begin(), list.end(), index);
    if (at != list.end() && at + 1 != list.end()) {
        const Car& leader = cars_[*(at + 1)];
        return {leader.s - car.s - kCarLength, leader.speed};
    }
    if (!laneKnown(car.nextLane)) return {kFree, 0};
    const auto& next = byLane_[static_cast<std::size_t>(car.nextLane)];
    if (next.empty()) return {kFree, 0};
    const Car& leader = cars_[next.front()];
    const float toEnd = laneLength(car.lane) - car.s;
    const float crossing = junctions_.known(car.move) ? junctions_.move(car.move).length : 0;
    // A leader still crossing counts from where it is on its own crossing.
    const float into = leader.s < 0 ? crossing + std::max(leader.s, -crossing) : crossing + leader.s;
    return {toEnd + into - kCarLength, leader.speed};
}

namespace {
// Whether two boxes on the ground plan overlap: their centres, facings (flat, unit), half
// lengths and half widths.
bool rectsOverlap(Vec3 c1, Vec3 f1, float halfLength1, float halfWidth1, Vec3 c2, Vec3 f2,
                  float halfLength2, float halfWidth2) {
    const Vec3 r1{f1.z, 0, -f1.x}, r2{f2.z, 0, -f2.x};
    const Vec3 d = c2 - c1;
    for (const Vec3 axis : {f1, r1, f2, r2}) {
        const float reach = halfLength1 * std::fabs(Vec3::dot(f1, axis)) +
                            halfWidth1 * std::fabs(Vec3::dot(r1, axis)) +
                            halfLength2 * std::fabs(Vec3::dot(f2, axis)) +
                            halfWidth2 * std::fabs(Vec3::dot(r2, axis));
        if (std::fabs(Vec3::dot(d, axis)) > reach) return false;
    }
    return true;
}
// The bus counts as in a car's way this far beside the car's own width.
constexpr float kBusMargin = 0.3f;
// Metres between the places looked at along a way across a junction. A car may go only as
// far as the last place clear of the bus, so a coarser step is only more careful.
constexpr float kCrossingStep = 1.0f;
}  // namespace

// The bus met `gap` metres ahead where the car's way runs along `dir`: the room a driver
// leaves it by the way it faces, and its speed along the car's way.
TrafficSystem::Ahead TrafficSystem::busAt(float gap, Vec3 dir) const {
    const float facing = Vec3::dot(flat(busForward_), dir);
    const float room = facing < -0.5f  ? kRoomForOncomingBus
                       : facing > 0.5f ? kRoomBehindBus
                                       : kRoomForCrossingBus;
    return {std::max(gap - room, 0.0f), std::max(0.0f, Vec3::dot(busVelocity_, dir))};
}

// The bus on a straight stretch of a car's way, from `from` along `dir` for `length` metres
// of its centre's travel: the metres its front can go before it meets the bus (the bus's box
// seen along the stretch, the car's a little wider). On the stretch the car stands on
// (`first`), a bus beside or behind it is not in its way.
TrafficSystem::Ahead TrafficSystem::busOnStretch(Vec3 from, Vec3 dir, float length,
                                                 bool first) const {
    const Vec3 side{dir.z, 0, -dir.x};
    const Vec3 rel = flat(busAt_ - from);
    const float along = Vec3::dot(rel, dir);
    const Vec3 f = flat(busForward_);
    const Vec3 r{f.z, 0, -f.x};
    const float halfAlong = kBusHalfLength * std::fabs(Vec3::dot(f, dir)) +
                            kBusHalfWidth * std::fabs(Vec3::dot(r, dir));
    if (along + halfAlong < -kCarLength * 0.5f || along - halfAlong > length + kCarLength * 0.5f)
        return {kFree, 0};
    const float halfSide = kBusHalfLength * std::fabs(Vec3::dot(f, side)) +
                           kBusHalfWidth * std::fabs(Vec3::dot(r, side));
    if (std::fabs(Vec3::dot(rel, side)) > halfSide + kCarWidth * 0.5f + kBusMargin)
        return {kFree, 0};
    const float gap = along - halfAlong - kCarLength * 0.5f;
    if (first && along < 0 && gap < 0) return {kFree, 0};  // the bus is beside or behind it
    return {std::max(gap, 0.0f), 0};
}

// The bus on a way across a junction, from `from` metres along it to its end: the car's box
// moved along the curve a metre at a time. Only a bus near the curve (within reach of the
// triangle of its ends and corner, which holds it) is looked for on it.
TrafficSystem::Ahead TrafficSystem::busOnCrossing(int way, float from) const {
    const JunctionMove& m = junctions_.move(way);
    const Vec3 bus = flat(busAt_);
    const Vec3 middle = flat(m.start + m.control + m.end) * (1.0f / 3);
    const float spread =
        std::max({Vec3::distance(middle, flat(m.start)), Vec3::distance(middle, flat(m.control)),
                  Vec3::distance(middle, flat(m.end))});
    if (Vec3::distance(middle, bus) > spread + kBusHalfLength + kBusHalfWidth + kCarLength * 0.5f +
                                          kCarWidth * 0.5f + kBusMargin)
        return {kFree, 0};
    const Vec3 f = unitOr(flat(busForward_), {0, 0, 1});
    for (float p = std::max(from, 0.0f);; p = std::min(p + kCrossingStep, m.length)) {
        const Vec3 at = flat(junctions_.pointAt(way, p));
        const Vec3 heading = unitOr(flat(junctions_.headingAt(way, p)), {0, 0, 1});
        if (rectsOverlap(at, heading, kCarLength * 0.5f, kCarWidth * 0.5f + kBusMargin, bus, f,
                         kBusHalfLength, kBusHalfWidth)) {
            // Where the car stands now, a bus against its back or side is not in its way.
            if (p > from || Vec3::dot(bus - at, heading) > 0)
                return {std::max(0.0f, p - from - kCrossingStep), 0};
        }
        if (p >= m.length) break;
    }
    return {kFree, 0};
}

// The player's bus, when it stands in the car's way ahead: in or across its lane, on its way
// across the junction at the lane's end (on the curve it takes, not straight on) or on the
// lane beyond.
TrafficSystem::Ahead TrafficSystem::busAhead(const Car& car) const {
    if (!haveBus_) return {kFree, 0};
    const Vec3 here = pointOf(car);
    if (Vec3::distance(flat(here), flat(busAt_)) > kLookAhead + kBusHalfLength + kCarLength)
        return {kFree, 0};
    const TrafficLane& lane = network.lanes[static_cast<std::size_t>(car.lane)];
    const Vec3 laneDir = unitOr(flat(lane.to - lane.from), {0, 0, 1});
    const float laneLeft = laneLength(car.lane) - car.s;
    const auto found = [this](float before, Ahead hit, Vec3 dir) {
        return hit.gap < kFree ? busAt(before + hit.gap, dir) : Ahead{kFree, 0};
    };
    float before = 0;  // metres of its way behind the stretch looked at
    if (car.s < 0 && junctions_.known(car.crossing)) {
        // Crossing the junction: the rest of the way across, then the lane.
        const float progress = junctions_.move(car.crossing).length + car.s;
        const Ahead onCurve = busOnCrossing(car.crossing, progress);
        if (onCurve.gap < kFree) return found(0, onCurve, headingOf(car));
        before = -car.s;
        return found(before, busOnStretch(flat(lane.from), laneDir, kLookAhead - before, false),
                     laneDir);
    }
    const bool goesOn = laneKnown(car.nextLane) && junctions_.known(car.move);
    const Ahead onLane = busOnStretch(here, laneDir, goesOn ? laneLeft : kLookAhead, true);
    if (onLane.gap < kFree || !goesOn) return found(0, onLane, laneDir);
    before = laneLeft;
    if (before > kLookAhead) return {kFree, 0};
    const JunctionMove& m = junctions_.move(car.move);
    const Ahead onCurve = busOnCrossing(car.move, 0);
    if (onCurve.gap < kFree) return found(before, onCurve, unitOr(flat(m.dirIn), laneDir));
    before += m.length;
    const TrafficLane& next = network.lanes[static_cast<std::size_t>(car.nextLane)];
    const Vec3 nextDir = unitOr(flat(next.to - next.from), {0, 0, 1});
    return found(before, busOnStretch(flat(next.from), nextDir, kLookAhead - before, false),
                 nextDir);
}

// A red light, or an amber one the car can still stop for, is a standing leader at the
// stop line. A car past the line goes on.
TrafficSystem::Ahead TrafficSystem::lightAhead(const Car& car, double now) const {
    const TrafficLane& lane = network.lanes[static_cast<std::size_t>(car.lane)];
    if (lane.lightPhase < 0 || car.cleared || car.pastLight) return {kFree, 0};
    const float toLine = lane.stopAt - car.s - kCarLength * 0.5f;
    if (toLine < -0.5f || toLine > kLookAhead) return {kFree, 0};
    const LightColour colour = trafficLightColour(lane.lightPhase, now);
    if (colour == LightColour::Green) return {kFree, 0};
    if (colour == LightColour::Amber &&
        toLine < car.speed * car.speed / (2 * follow.comfortBrake))
        return {kFree, 0};
    return {std::max(toLine, 0.0f), 0};
}

void TrafficSystem::advance(Car& car, float dt) {
    car.s += car.speed * dt;
    while (car.s > laneLength(car.lane)) {
        const float over = car.s - laneLength(car.lane);
        if (!laneKnown(car.nextLane)) {
            car.lane = -1;  // off the end of the road: it leaves
            return;
        }
        car.crossing = car.move;
        const float crossing = junctions_.known(car.move) ? junctions_.move(car.move).length : 0;
        car.lane = car.nextLane;
        car.s = over - crossing;
        car.nextLane = chooseNext(car.lane);
        car.move = junctions_.moveOf(car.lane, car.nextLane);
        car.asking = car.cleared = car.pastLight = false;
        car.askedFor = 0;
    }
    // Its back out of the junction, its way across is free for others.
    if (car.crossing >= 0 && car.s >= kCarLength) car.crossing = -1;
}

// A car that has asked to enter the junction and is not yet cleared waits short of its
// lane's end.
TrafficSystem::Ahead TrafficSystem::junctionAhead(const Car& car) const {
    if (!car.asking || car.cleared) return {kFree, 0};
    const float gap = toLaneEnd(car) - kWaitShort;
    if (gap > kLookAhead) return {kFree, 0};
    return {std::max(gap, 0.0f), 0};
}

// Whether the lane beyond has room for the car and for every car already cleared onto it,
// so that no car stops in the junction for the queue ahead of it.
bool TrafficSystem::roomBeyond(const Car& car, const JunctionMove& move) const {
    const float each = kCarLength + follow.minGap;
    float needed = each;
    for (const Car& other : cars_) {
        if (&other != &car && other.cleared && other.move >= 0 &&
            junctions_.move(other.move).to == move.to)
            needed += each;
    }
    const auto& beyond = byLane_[static_cast<std::size_t>(move.to)];
    if (beyond.empty()) return true;
    return cars_[beyond.front()].s - kCarLength * 0.5f >= needed;
}

// The car may enter when no car cleared or crossing takes a way it would touch (unless it
// follows that car on the same way: the car-following keeps them apart), there is room
// beyond, and, turning, no oncoming car going straight on is about to arrive on a way it
// would cross.
bool TrafficSystem::mayEnter(std::size_t index, double now) {
    const Car& car = cars_[index];
    const bool patient = car.askedFor < kPatienceSeconds;
    const JunctionMove& mine = junctions_.move(car.move);
    if (!roomBeyond(car, mine)) return false;
    for (std::size_t j = 0; j < cars_.size(); ++j) {
        if (j == index) continue;
        const Car& other = cars_[j];
        int way = -1;
        float progress = 0;
        if (other.crossing >= 0 && other.crossing != car.move &&
            junctions_.move(other.crossing).junction == mine.junction) {
            way = other.crossing;
            progress = junctions_.move(way).length + other.s;
        } else if (other.move >= 0 && other.move != car.move &&
                   junctions_.move(other.move).junction == mine.junction) {
            way = other.move;
            progress = other.s - laneLength(other.lane);
            if (!other.cleared) {
                // Not yet cleared: only an oncoming car going straight on, first on its
                // lane and here within the gap, holds up a car turning across its way.
                const auto& itsLane = byLane_[static_cast<std::size_t>(other.lane)];
                if (!patient || mine.straight || !junctions_.move(way).straight ||
                    other.lane == car.lane || itsLane.empty() || itsLane.back() != j ||
                    other.speed < kComingSpeed ||
                    lightAhead(other, now).gap < kFree ||
                    toLaneEnd(other) > other.speed * kGapSeconds)
                    continue;
                progress = TrafficJunctions::kNeverTouch;
            }
        }
        if (way < 0) continue;
        if (progress < junctions_.clearOf(car.move, way)) return false;
    }
    return true;
}

// In the order the cars were made, so that two cars asking in one step never both get a
// way the other would touch: the first to ask is cleared, the other sees it.
void TrafficSystem::clearToEnter(double now, float dt) {
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        Car& car = cars_[i];
        if (car.move < 0) continue;
        const auto& list = byLane_[static_cast<std::size_t>(car.lane)];
        if (list.empty() || list.back() != i) {
            // Only the first car of a lane asks. One that is no longer first (a car was put
            // on the lane ahead of it) gives its way up: it cannot take it before the car
            // ahead, which would wait for it.
            car.cleared = car.asking = car.pastLight = false;
            car.askedFor = 0;
            continue;
        }
        if (car.cleared) continue;
        const float toEnd = toLaneEnd(car);
        if (!car.asking &&
            toEnd > car.speed * (car.speed / (2 * kAskBrake) + 0.5f) + kAskMargin)
            continue;
        if (lightAhead(car, now).gap < kFree) continue;
        if (car.asking) car.askedFor += dt;
        car.asking = true;
        if (mayEnter(i, now)) {
            car.cleared = true;
        } else if (!junctions_.move(car.move).straight && toEnd < kWaitShort + 1) {
            // A driver turning waits in the junction: when the light changes he goes on.
            car.pastLight = true;
        }
    }
}

// Cars put on a lane (made, or come over a junction) behind one nearer than the minimum
// gap are set back to it: no car is ever nearer than that to the car ahead on its lane.
// A car counts the time it stands with a standing bus against its front (nose to nose,
// or the bus stopped across its way); once it backs off it goes on backing until the bus
// has room to steer away.
void TrafficSystem::noteHeldByBus(Car& car, float busGap, float dt) {
    const bool busStands = flat(busVelocity_).length() < 0.3f;
    // Once it backs, it backs all the way, though the bus creeps after it.
    const bool backing = car.heldByBus > kBackOffAfter;
    const float within = backing ? kBackedOffGap : kTouchingGap;
    if (haveBus_ && (busStands || backing) && car.speed <= 0.01f && busGap < within)
        car.heldByBus += dt;
    else
        car.heldByBus = 0;
}

// The cars that back off this step: each held by the bus for a while, and each standing car
// close behind one that backs (a queue makes room for the car at its head, as drivers
// behind one that reverses do). They back up their lane at walking pace, never nearer the
// car behind than the minimum gap, nor back into the junction they came from. Each lane's
// cars move from the last forwards, so that each has the room the one behind it has made.
void TrafficSystem::backOffHeld(float dt) {
    backing_.assign(cars_.size(), 0);
    bool any = false;
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        if (cars_[i].heldByBus > kBackOffAfter) backing_[i] = 1, any = true;
    }
    if (!any) return;
    for (const int lane : filedLanes_) {
        const auto& list = byLane_[static_cast<std::size_t>(lane)];
        for (std::size_t k = list.size(); k-- > 1;) {
            const Car& ahead = cars_[list[k]];
            const Car& car = cars_[list[k - 1]];
            if (backing_[list[k]] && car.speed <= 0.01f &&
                ahead.s - car.s - kCarLength < follow.minGap + kCloseBehind)
                backing_[list[k - 1]] = 1;
        }
        for (std::size_t k = 0; k < list.size(); ++k) {
            Car& car = cars_[list[k]];
            if (!backing_[list[k]]) continue;
            car.speed = 0;
            float least = backLimit(list[k]);
            if (k > 0) least = std::max(least, cars_[list[k - 1]].s + kCarLength + follow.minGap);
            car.s = std::max(std::min(car.s, least), car.s - kBackOffSpeed * dt);
        }
    }
}

// How far back a car may back (its s). Out on its lane: to its back at the lane's start,
// never back into the junction. Still crossing the junction (its way held): back along its
// way, no further than the way's start, clear of the first car of the lane it came from and
// of every way let through or taken across the junction since, so that it never backs into a
// car cleared behind it.
float TrafficSystem::backLimit(std::size_t index) {
    const Car& car = cars_[index];
    if (car.s >= kCarLength) return kCarLength * 0.5f;
    if (!junctions_.known(car.crossing)) return car.s;
    const JunctionMove& way = junctions_.move(car.crossing);
    float least = -way.length;
    if (laneKnown(way.from)) {
        const auto& before = byLane_[static_cast<std::size_t>(way.from)];
        if (!before.empty()) {
            const Car& last = cars_[before.back()];
            least = std::max(least, kCarLength + follow.minGap -
                                        (laneLength(way.from) - last.s) - way.length);
        }
    }
    for (std::size_t j = 0; j < cars_.size(); ++j) {
        const Car& other = cars_[j];
        const int taken = other.crossing >= 0 ? other.crossing : other.cleared ? other.move : -1;
        if (j == index || taken < 0 || taken == car.crossing ||
            junctions_.move(taken).junction != way.junction)
            continue;
        least = std::max(least, junctions_.clearOf(taken, car.crossing) - way.length);
    }
    return least;
}

// 1 when the lane nearest the bus runs the other way from its heading, 0 when it runs its
// way, -1 when it is on none (in a junction, off the road) or there is no bus. Lanes lie a
// lane's width apart and end at the junctions, so a bus within half a lane of one is
// nearest to it: the lane found last is looked at first, and all of them only once the
// bus has left it.
int TrafficSystem::busAgainstLane() {
    if (!haveBus_) return -1;
    const Vec3 forward = flat(busForward_);
    // How far aside of the lane the bus is, or a negative number when it is not along it.
    auto asideOf = [&](const TrafficLane& lane) {
        const Vec3 along = flat(lane.to - lane.from);
        const float length = along.length();
        if (!(length > 0)) return -1.0f;
        const Vec3 dir = along * (1 / length);
        const Vec3 rel = flat(busAt_ - lane.from);
        const float s = Vec3::dot(rel, dir);
        if (s < 0 || s > length) return -1.0f;
        return std::fabs(Vec3::dot(rel, {dir.z, 0, -dir.x}));
    };
    auto sideOf = [&](const TrafficLane& lane) {
        return Vec3::dot(flat(lane.to - lane.from).normalized(), forward) < -0.5f ? 1 : 0;
    };
    const auto& lanes = network.lanes;
    if (busLane_ >= 0 && static_cast<std::size_t>(busLane_) < lanes.size()) {
        const float aside = asideOf(lanes[static_cast<std::size_t>(busLane_)]);
        if (aside >= 0 && aside < kLaneHalfWidth) return sideOf(lanes[static_cast<std::size_t>(busLane_)]);
    }
    busLane_ = -1;
    float nearest = kLaneHalfWidth;
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        const float aside = asideOf(lanes[i]);
        if (aside < 0 || aside > nearest) continue;
        nearest = aside;
        busLane_ = static_cast<int>(i);
    }
    return busLane_ >= 0 ? sideOf(lanes[static_cast<std::size_t>(busLane_)]) : -1;
}

// Off the lanes (in a junction, off the road) there is no side to keep.
void TrafficSystem::showWrongSide(float dt) {
    SceneObject* hint = wrongSideHint.get();
    if (!hint) return;
    if (busAgainstLane() == 1)
        wrongSideFor_ += dt;
    else
        wrongSideFor_ = 0;
    const bool show = wrongSideFor_ >= kWrongSideAfter;
    if (hint->activeSelf() != show) hint->setActive(show);
}

void TrafficSystem::keepGaps() {
    fileByLane();
    for (const int lane : filedLanes_) {
        const auto& list = byLane_[static_cast<std::size_t>(lane)];
        for (std::size_t k = list.size(); k-- > 1;) {
            const Car& leader = cars_[list[k]];
            Car& car = cars_[list[k - 1]];
            const float most = leader.s - kCarLength - follow.minGap;
            if (car.s > most) {
                car.s = most;
                car.speed = std::min(car.speed, leader.speed);
            }
        }
    }
}

void TrafficSystem::onUpdate() {
    const float dt = engine().clock().deltaTime();
    seedOnce();
    // With traffic off (or a limit of none) and the roads empty there is nothing to do.
    if (cars_.empty() && carTarget() == 0) return;
    const VehicleController* bus = engine().service<VehicleKit>().activePlayerVehicle();
    haveBus_ = bus != nullptr;
    if (bus) {
        // The bus in this object's frame (traffic objects carry no rotation of their own).
        const SceneObject& b = bus->object();
        busAt_ = b.position() - object().position();
        busForward_ = b.rotation().rotate({0, 0, 1});
        busVelocity_ = busForward_ * bus->signedSpeed();
    }
    removeFar(busAt_, haveBus_);
    if (!(dt > 0)) return;
    showWrongSide(dt);
    spawnNear(busAt_, haveBus_);
    if (cars_.empty()) return;
    layOutJunctions();
    fileByLane();
    const double now = engine().clock().time();
    clearToEnter(now, dt);
    // Everyone decides on what the others did last step, then all move.
    std::vector<float>& accel = accel_;
    std::vector<float>& room = room_;
    accel.assign(cars_.size(), 0);
    room.assign(cars_.size(), 0);
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        Car& car = cars_[i];
        Ahead ahead = carAhead(i);
        // How far it may go this step: to the minimum gap behind a car, to a stop line or
        // the bus. Leaders never go back, so the gap behind a car never closes below that.
        room[i] = ahead.gap - follow.minGap;
        const Ahead busInTheWay = busAhead(car);
        noteHeldByBus(car, busInTheWay.gap, dt);
        for (const Ahead other : {busInTheWay, lightAhead(car, now), junctionAhead(car)}) {
            room[i] = std::min(room[i], other.gap);
            if (other.gap < ahead.gap) ahead = other;
        }
        car.gap = ahead.gap;
        float a = followAcceleration(follow, car.speed, car.desired, ahead.gap, ahead.speed);
        // Standing, a driver takes a moment before pulling away.
        if (car.speed <= 0.01f && a > 0) {
            car.waited += dt;
            if (car.waited < car.reaction) a = 0;
        } else if (car.speed > 0.5f) {
            car.waited = 0;
        }
        accel[i] = a;
    }
    backOffHeld(dt);
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        Car& car = cars_[i];
        if (!backing_.empty() && backing_[i]) continue;
        car.speed = std::max(0.0f, car.speed + accel[i] * dt);
        car.speed = std::min(car.speed, std::max(0.0f, room[i]) / dt);
        advance(car, dt);
    }
    for (std::size_t i = cars_.size(); i-- > 0;) {
        if (cars_[i].lane < 0) dropCar(i);
    }
    keepGaps();
    for (Car& car : cars_) place(car);
}

void TrafficSystem::overlapping(const WorldBox& box, std::vector<VehicleObstacle>& out) const {
    if (cars_.empty()) return;
    const Vec3 origin = object().position();
    const Aabb near = boundsOf(box);
    for (const Car& car : cars_) {
        const Vec3 at = origin + pointOf(car) + Vec3{0, 0.75f, 0};
        if (at.x + 3 < near.min.x || at.x - 3 > near.max.x || at.z + 3 < near.min.z ||
            at.z - 3 > near.max.z)
            continue;
        const Vec3 heading = headingOf(car);
        const Quat yaw = Quat::euler(0, std::atan2(heading.x, heading.z) * kDegreesPerRadian, 0);
        const WorldBox carBox = makeWorldBox(at, yaw, {}, {kCarWidth, 1.5f, kCarLength});
        if (overlaps(WorldShape{box}, WorldShape{carBox})) out.push_back({car.id, carBox});
    }
}

}  // namespace bd
