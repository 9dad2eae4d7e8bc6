#pragma once

#include <cstdint>
#include <deque>
#include <random>

namespace bd {

// The game's random numbers: seedable, and a test can force the next uniform draws.
class Random {
  public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}

    void seed(std::uint32_t seed) {
        engine_.seed(seed);
        forced_.clear();
    }
    // The next uniform draws return these values, in order (each clamped to [0, 1)).
    void forceNext(double value) { forced_.push_back(value); }

    // Uniform in [0, 1).
    double value();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max].
    float range(float min, float max);

  private:
    std::mt19937 engine_;
    std::deque<double> forced_;
};

}  // namespace bd
