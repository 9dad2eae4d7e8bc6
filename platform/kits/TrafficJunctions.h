#pragma once

#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/kits/TrafficNetwork.h"

namespace bd {

namespace traffic {
// A direction or place on the ground plan: its height dropped.
inline Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}
inline Vec3 unitOr(Vec3 v, Vec3 fallback) {
    const float l = v.length();
    return l > 1e-6f ? v * (1.0f / l) : fallback;
}
}  // namespace traffic

// One way across a junction: from the end of a lane to the start of a lane it leads on to,
// on a curve that leaves the first lane along its direction and joins the second along its
// own (a straight line where the two are in line).
struct JunctionMove {
    int from = -1, to = -1;  // lanes
    int junction = -1;       // the junction's number in this network's junctions
    float length = 0;        // metres of the crossing
    bool straight = true;    // going on the way it came, not turning
    Vec3 start, control, end;
    Vec3 dirIn, dirOut;
    std::vector<float> along;  // metres from the start at evenly spaced curve parameters
};

// The ways across the junctions of a network, and which of them get in each other's way. A
// junction is found from the lanes alone: lanes that lead on to a common lane end at the
// same junction.
class TrafficJunctions {
  public:
    // Lays out every way across for cars of this size. Any earlier layout is forgotten.
    void build(const TrafficNetwork& network, float carLength, float carWidth);
    std::size_t laneCount() const { return lanes_; }

    // The way from lane `from` to lane `to`, -1 when `to` does not follow `from`.
    int moveOf(int from, int to) const;
    const JunctionMove& move(int m) const { return moves_[static_cast<std::size_t>(m)]; }
    bool known(int m) const { return m >= 0 && static_cast<std::size_t>(m) < moves_.size(); }

    // Where a car's centre is `p` metres along a way (below 0: still on the lane before it,
    // beyond its length: on the lane after it), and the way the car faces there.
    Vec3 pointAt(int m, float p) const;
    Vec3 headingAt(int m, float p) const;

    // The least progress along way `other` from which a car on it can no longer touch a
    // car that takes way `m` from its lane's end onwards: a car on `other` that has come
    // that far is out of the way. -infinity when the two never touch.
    float clearOf(int m, int other);
    static constexpr float kNeverTouch = -std::numeric_limits<float>::infinity();

  private:
    float parameterAt(const JunctionMove& move, float p) const;

    std::vector<JunctionMove> moves_;
    std::vector<std::vector<std::pair<int, int>>> byLane_;  // per lane: (next lane, way)
    std::unordered_map<std::uint64_t, float> clear_;
    std::size_t lanes_ = 0;
    float carLength_ = 0, carWidth_ = 0;
};

}  // namespace bd
