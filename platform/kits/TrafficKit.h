#pragma once

#include <cstdint>

namespace bd {

class Engine;

// Kit-wide settings of the traffic kit: whether there is traffic at all, how many cars a
// level's traffic keeps around the player at most (a level's own limit may be lower), and
// the seed every level's traffic draws its cars from, so that a run with a seed is the same
// every time.
class TrafficKit {
  public:
    explicit TrafficKit(Engine&) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    // -1: each level's own number.
    int carLimit() const { return carLimit_; }
    void setCarLimit(int cars) { carLimit_ = cars < 0 ? -1 : cars; }
    std::uint32_t seed() const { return seed_; }
    void setSeed(std::uint32_t seed) { seed_ = seed; }

    static constexpr int kMostCars = 200;

  private:
    bool enabled_ = true;
    int carLimit_ = -1;
    std::uint32_t seed_ = 1;
};

}  // namespace bd
