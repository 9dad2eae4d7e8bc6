#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Math.h"

namespace bd {

class Engine;
class VehicleController;

// A driver on the keys: each frame it holds what a keyboard gives (throttle, brake and
// handbrake pressed or not, the wheel held left, right or let go) and nothing else, and
// the vehicle kit's drive model does the rest. It steers at a point ahead on its way
// (pure pursuit, the wheel tapped towards the angle that point needs), keeps to its
// speed on the straights and slows for bends and for the end of its way, stops for the
// traffic's cars in its way, holds a standstill on the handbrake (the brake pressed again
// at a standstill would select reverse), and when it has stood stuck for a while it backs
// off a few metres and tries again, as a player would.
class Pilot {
  public:
    // `way`: world points from where the bus stands to where it must get to.
    Pilot(Engine& engine, VehicleController& bus, std::vector<Vec3> way, float kmh);

    // The keys to hold for the next frame, from the bus as it stands now.
    DriveControls keys(float dt);

    // At the end of its way (within a few metres, standing), or the engine stopped under
    // it (a level's end takes the bus over).
    bool arrived() const;

    // Where the bus is and what holds it, in a driver's words: "standing at (x, z), 120 m
    // along its way of 600 m, blocked by levels[2]/World/Block7 for 41 s".
    std::string report() const;

    // Metres of the way still ahead.
    float remaining() const { return length_ - along_; }
    float length() const { return length_; }

  private:
    enum class Mode { Drive, BackOff };
    struct Hold {
        std::string what;  // empty: nothing holds it
        double since = 0;
        std::uint64_t car = 0;  // the traffic car it stands for, if any
    };

    Vec3 pointAt(float s) const;
    Vec3 directionAt(float s) const;
    void track();
    float wantedSpeed(float speed);
    float obstacleGap(Vec3 forward);
    std::string solidAhead(Vec3 forward) const;
    float steerAngle(Vec3 forward, float speed) const;
    float tapSteer(float wanted) const;
    DriveControls driveKeys(float dt, Vec3 forward);
    DriveControls backOffKeys(float dt, Vec3 forward);
    void noteHold(const std::string& what);
    std::string describeCar(std::uint64_t id, Vec3 forward) const;
    bool touchingCar();

    Engine& engine_;
    VehicleController& bus_;
    std::vector<Vec3> way_;
    std::vector<float> at_;  // metres along the way at each point
    float halfLength_ = 0, halfWidth_ = 0;  // of the bus's solid box
    float length_ = 0;
    float kmh_;
    float along_ = 0;  // the bus's place on its way
    float offLine_ = 0;  // metres from it
    double time_ = 0;
    Mode mode_ = Mode::Drive;
    double stuckFor_ = 0;    // seconds standing while it wants to go
    double waitedFor_ = 0;   // seconds standing for a car that does not move
    double backedFor_ = 0;   // seconds into a back-off
    Vec3 backedFrom_;
    int frameInMode_ = 0;
    float lastGap_ = 1e9f;
    std::uint64_t nearestCar_ = 0;
    bool againstCar_ = false;
    Hold hold_;
    std::string lastBlocker_;
};

// A run of a pilot until it arrives or `limit` game seconds pass; `frame` runs one frame
// after the keys are set. Returns an empty text on arrival, else the pilot's report.
std::string runPilot(Engine& engine, Pilot& pilot, double limit, const std::function<void()>& frame);

}  // namespace bd
