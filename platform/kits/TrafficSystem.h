#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"
#include "platform/kits/CarFollowing.h"
#include "platform/kits/TrafficJunctions.h"
#include "platform/kits/TrafficNetwork.h"
#include "platform/kits/VehicleKit.h"

namespace bd {

class SceneObject;

// The traffic kit's cars on one level's roads. It lives on the object that holds the cars
// (the level end destroys it, cars and all). Cars keep to their lanes, follow the car ahead
// (the car-following model), stop for red lights and for the player's bus in their way,
// pull away after a moment's reaction, turn at junctions as the lanes allow, and are made
// and removed around the player's bus so that there are never more than the limit. A car
// enters a junction only when its way across is clear of the cars already crossing and
// there is room for it beyond; one turning across oncoming traffic waits for a gap. Cars
// move kinematically: they are no physics bodies; the bus meets them as the vehicle kit's
// obstacles. Positions are in the frame of this object.
class TrafficSystem : public Behaviour, public VehicleObstacles {
  public:
    TrafficNetwork network;
    int maxCars = 24;
    float spawnRadius = 220;   // metres from the bus where cars appear
    float removeRadius = 280;  // and beyond which they go
    float clearOfBus = 45;     // no car appears nearer than this to the bus
    FollowSpec follow;
    // Shown while the player's bus has stood or driven against its lane's way for a moment
    // (on the wrong side of the street, where oncoming cars stop for it); none: no hint.
    Handle<SceneObject> wrongSideHint;
    static constexpr float kLaneHalfWidth = 1.8f;
    // Metres a car keeps from a bus facing it in its lane: room to steer out of the lane.
    static constexpr float kRoomForOncomingBus = 8.0f;
    // And from a bus standing across its way (turning in a junction, or swung across the
    // street): room for it to swing on. Behind a bus going its way it leaves room for the
    // bus to reverse a little, beyond the minimum gap it keeps behind any car.
    static constexpr float kRoomForCrossingBus = 3.0f;
    static constexpr float kRoomBehindBus = 2.5f;
    static constexpr float kWrongSideAfter = 1.0f;  // seconds
    std::vector<Color> paints{{0.8f, 0.1f, 0.1f, 1}, {0.1f, 0.3f, 0.8f, 1},
                              {0.9f, 0.9f, 0.9f, 1}, {0.15f, 0.15f, 0.15f, 1},
                              {0.2f, 0.6f, 0.3f, 1}, {0.9f, 0.7f, 0.1f, 1}};

    static constexpr float kCarLength = 4.4f;
    static constexpr float kCarWidth = 1.8f;

    struct Car {
        std::uint64_t id = 0;
        Handle<SceneObject> object;
        int lane = 0;
        int nextLane = -1;
        float s = 0;      // metres along the lane; below 0: still crossing the junction
        float speed = 0;  // m/s
        float desired = 0;
        float reaction = 0;  // seconds a standing car waits before it pulls away
        float waited = 0;
        int move = -1;       // its way across the junction at its lane's end; -1: none
        bool asking = false;     // near the junction, it waits there until it is cleared
        float askedFor = 0;      // seconds since it asked
        bool cleared = false;    // may take that way: nothing crossing is in it
        bool pastLight = false;  // waiting in the junction to turn: the light is behind it
        int crossing = -1;  // the way it is taking or has just taken, until its back is out
        // Found at each step: the gap to whatever is ahead (metres, infinity when free).
        float gap = 0;
        // Seconds it has stood with the standing bus against its front; after a while it
        // backs off a few metres, so that the two are not stuck nose to nose for good.
        float heldByBus = 0;
    };
    const std::vector<Car>& cars() const { return cars_; }
    std::size_t carCount() const { return cars_.size(); }
    // The number it keeps now: its own limit within the kit's setting; 0 with traffic off.
    int carTarget() const;

    // Where a car of this lane stands at `s`, and the way it faces.
    Vec3 pointOf(const Car& car) const;
    Vec3 headingOf(const Car& car) const;

    // The ways across the junctions of `network`, laid out at the first step.
    const TrafficJunctions& junctions() const { return junctions_; }

    // Puts a car on a lane now (tests and the spawner); false when the lane is unknown or
    // the place is taken.
    bool addCar(int lane, float s, float speed);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onUpdate() override;
    void overlapping(const WorldBox& box, std::vector<VehicleObstacle>& out) const override;

  private:
    struct Ahead {
        float gap;
        float speed;
    };
    void seedOnce();
    void layOutJunctions();
    void clearToEnter(double now, float dt);
    bool mayEnter(std::size_t index, double now);
    bool roomBeyond(const Car& car, const JunctionMove& move) const;
    Ahead junctionAhead(const Car& car) const;
    float toLaneEnd(const Car& car) const;
    void removeFar(Vec3 bus, bool haveBus);
    void spawnNear(Vec3 bus, bool haveBus);
    void fileByLane();
    Ahead carAhead(std::size_t index) const;
    Ahead busAhead(const Car& car) const;
    Ahead busOnStretch(Vec3 from, Vec3 dir, float length, bool first) const;
    Ahead busOnCrossing(int way, float from) const;
    Ahead busAt(float gap, Vec3 dir) const;
    void noteHeldByBus(Car& car, float busGap, float dt);
    void backOffHeld(float dt);
    float backLimit(std::size_t index);
    static constexpr float kBackOffAfter = 3;    // seconds held before backing off
    static constexpr float kTouchingGap = 1.0f;  // metres: the bus is against its front
    static constexpr float kBackedOffGap = 3.5f; // metres of room it backs off to
    static constexpr float kBackOffSpeed = 1.0f; // m/s
    static constexpr float kCloseBehind = 0.5f;  // metres past the minimum gap: in a queue
    Ahead lightAhead(const Car& car, double now) const;
    int busAgainstLane();
    int busLane_ = -1;  // the lane the bus was found along last
    void showWrongSide(float dt);
    void advance(Car& car, float dt);
    void keepGaps();
    void place(Car& car);
    void dropCar(std::size_t index);
    int chooseNext(int lane);
    float laneLength(int lane) const;
    bool laneKnown(int lane) const {
        return lane >= 0 && static_cast<std::size_t>(lane) < network.lanes.size();
    }

    std::vector<Car> cars_;
    TrafficJunctions junctions_;
    std::vector<float> accel_, room_;  // each car's this step, kept to spare allocations
    std::vector<char> backing_;        // backing off this step (held, or the car ahead is)
    std::vector<std::vector<std::size_t>> byLane_;  // car indices per lane, by s
    std::vector<int> filedLanes_;                   // the lanes with cars in byLane_
    Random random_;
    bool seeded_ = false;
    bool registered_ = false;
    float wrongSideFor_ = 0;  // seconds the bus has been against its lane
    std::uint64_t nextId_ = 1;
    // The player's bus this step, in this object's frame.
    bool haveBus_ = false;
    Vec3 busAt_, busForward_, busVelocity_;
};

}  // namespace bd
