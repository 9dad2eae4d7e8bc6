/*
 * Turns a network's lanes into curved ways across its junctions and works out when a car on one
 * way is clear of another. `build` must run first: it groups lane ends and starts into junctions,
 * then stores one quadratic curve per lane pair with a table of distances. `pointAt` and
 * `headingAt` read that table to place a car by metres travelled, and `clearOf` steps two cars
 * through those poses, keeping each answer until the next `build`. Way numbers index `moves_`, so
 * they hold only until then too.
 */
#include "platform/kits/TrafficJunctions.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace bd {

using traffic::flat;
using traffic::unitOr;

namespace {
constexpr int kCurvePieces = 16;
// Cars' ways are compared every half metre, each car a little larger than it is, so that
// a touch between two samples is not missed.
constexpr float kSampleStep = 0.5f;
// Along a straight stretch the nearest sample is at most 0.25 m away, less than the 0.3 m added on
// every side.
constexpr float kTouchMargin = 0.3f;
// A way this near the way in (cosine of the turn) counts as going straight on.
constexpr float kStraightCos = 0.9f;

// Zero when the two directions are parallel, which is why `build` tests it before dividing by it.
float crossY(Vec3 a, Vec3 b) {
    return a.z * b.x - a.x * b.z;
}

Vec3 curvePoint(const JunctionMove& m, float t) {
    const float u = 1 - t;
    return m.start * (u * u) + m.control * (2 * u * t) + m.end * (t * t);
}
Vec3 curveTangent(const JunctionMove& m, float t) {
    return (m.control - m.start) * (2 * (1 - t)) + (m.end - m.control) * (2 * t);
}

// Two cars' boxes on the ground plan, each `margin` larger all round.
bool boxesTouch(Vec3 a, Vec3 ha, Vec3 b, Vec3 hb, float halfLength, float halfWidth) {
    const Vec3 d = b - a;
    // Boxes whose centres are further apart than their two half diagonals together cannot meet;
    // comparing squares spares the root.
    if (d.x * d.x + d.z * d.z > 4 * (halfLength * halfLength + halfWidth * halfWidth)) return false;
    // Separating axes: two rectangles are apart exactly when their shadows are apart along a side
    // direction of one of them. `ha` and `hb` must be flat unit vectors, or the reaches below are
    // scaled wrongly.
    const Vec3 axes[4] = {ha, {ha.z, 0, -ha.x}, hb, {hb.z, 0, -hb.x}};
    for (const Vec3& u : axes) {
        const float ra = halfLength * std::fabs(Vec3::dot(ha, u)) +
                         halfWidth * std::fabs(ha.z * u.x - ha.x * u.z);
        const float rb = halfLength * std::fabs(Vec3::dot(hb, u)) +
                         halfWidth * std::fabs(hb.z * u.x - hb.x * u.z);
        if (std::fabs(Vec3::dot(d, u)) > ra + rb) return false;
    }
    return true;
}

int findRoot(std::vector<int>& parent, int i) {
    while (parent[static_cast<std::size_t>(i)] != i) {
        // Hooks each visited place to its grandparent, so later searches take fewer steps.
        parent[static_cast<std::size_t>(i)] =
            parent[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)])];
        i = parent[static_cast<std::size_t>(i)];
    }
    return i;
}
}  // namespace

void TrafficJunctions::build(const TrafficNetwork& network, float carLength, float carWidth) {
    moves_.clear();
    // The kept answers depend on way numbers and car size, and both may change here.
    clear_.clear();
    lanes_ = network.lanes.size();
    carLength_ = carLength;
    carWidth_ = carWidth;
    byLane_.assign(lanes_, {});
    const int lanes = static_cast<int>(lanes_);
    auto known = [lanes](int l) { return l >= 0 && l < lanes; };

    // Each lane is two places: its end (2 l) and its start (2 l + 1). A lane's end and the
    // starts it leads on to are one junction.
    std::vector<int> parent(lanes_ * 2);
    std::iota(parent.begin(), parent.end(), 0);
    for (int l = 0; l < lanes; ++l) {
        for (int n : network.lanes[static_cast<std::size_t>(l)].next) {
            if (!known(n)) continue;
            // If lanes 0 and 1 both lead to lane 2, places 0 and 2 (their ends) join place 5 (its
            // start), giving one junction.
            const int a = findRoot(parent, 2 * l), b = findRoot(parent, 2 * n + 1);
            if (a != b) parent[static_cast<std::size_t>(a)] = b;
        }
    }
    std::vector<int> junctionOf(lanes_ * 2, -1);
    int junctions = 0;

    for (int l = 0; l < lanes; ++l) {
        const TrafficLane& in = network.lanes[static_cast<std::size_t>(l)];
        for (int n : in.next) {
            // A lane listed twice in `next` gets one way: `moveOf` already finds the first through
            // `byLane_`.
            if (!known(n) || moveOf(l, n) >= 0) continue;
            const TrafficLane& out = network.lanes[static_cast<std::size_t>(n)];
            JunctionMove m;
            m.from = l;
            m.to = n;
            // Roots are final only once all joins are made, hence the second pass over the lanes.
            int& j = junctionOf[static_cast<std::size_t>(findRoot(parent, 2 * l))];
            if (j < 0) j = junctions++;
            m.junction = j;
            m.start = flat(in.to);
            m.end = flat(out.from);
            m.dirIn = unitOr(flat(in.to - in.from), {0, 0, 1});
            m.dirOut = unitOr(flat(out.to - out.from), m.dirIn);
            m.straight = Vec3::dot(m.dirIn, m.dirOut) > kStraightCos;
            // The corner of the curve: where the line of the lane in meets that of the lane out.
            m.control = (m.start + m.end) * 0.5f;
            // Solves start + dirIn * t = end - dirOut * u. From (0, 0) heading +z to x = 5, z = 5
            // heading +x, t and u are both 5 and the corner is x = 0, z = 5. A corner behind the
            // start or past the end would bend the curve backwards, so the midpoint stays, which
            // makes the curve a straight line.
            const float denom = crossY(m.dirIn, m.dirOut);
            if (!m.straight && std::fabs(denom) > 1e-3f) {
                const Vec3 gap = m.end - m.start;
                const float t = crossY(gap, m.dirOut) / denom;
                const float u = crossY(m.dirIn, gap) / denom;
                if (t > 0 && u > 0) m.control = m.start + m.dirIn * t;
            }
            m.along.resize(kCurvePieces + 1);
            m.along[0] = 0;
            Vec3 last = m.start;
            for (int k = 1; k <= kCurvePieces; ++k) {
                const Vec3 p = curvePoint(m, static_cast<float>(k) / kCurvePieces);
                m.along[static_cast<std::size_t>(k)] =
                    m.along[static_cast<std::size_t>(k - 1)] + Vec3::distance(last, p);
                last = p;
            }
            m.length = m.along.back();
            byLane_[static_cast<std::size_t>(l)].emplace_back(n, static_cast<int>(moves_.size()));
            moves_.push_back(std::move(m));
        }
    }
}

int TrafficJunctions::moveOf(int from, int to) const {
    if (from < 0 || static_cast<std::size_t>(from) >= byLane_.size()) return -1;
    for (const auto& [next, m] : byLane_[static_cast<std::size_t>(from)]) {
        if (next == to) return m;
    }
    return -1;
}

float TrafficJunctions::parameterAt(const JunctionMove& m, float p) const {
    // A way whose ends coincide has no distances to interpolate between.
    if (!(m.length > 0)) return 0;
    const auto hi = std::upper_bound(m.along.begin(), m.along.end(), p);
    if (hi == m.along.begin()) return 0;
    if (hi == m.along.end()) return 1;
    const auto k = static_cast<std::size_t>(hi - m.along.begin());
    const float a = m.along[k - 1], b = m.along[k];
    // Equal parameter steps are not equal distances, so this interpolates within the piece. With
    // `along` 0, 0.5, 1.0 and p = 0.6, k is 2, f is 0.2 and the result 1.2 / 16 = 0.075.
    const float f = b > a ? (p - a) / (b - a) : 0;
    return (static_cast<float>(k - 1) + f) / kCurvePieces;
}

Vec3 TrafficJunctions::pointAt(int mi, float p) const {
    const JunctionMove& m = move(mi);
    // `p` is negative here, so this goes back along the lane in; `mi` must be a known way, as
    // `move` does not check it.
    if (p <= 0) return m.start + m.dirIn * p;
    if (p >= m.length) return m.end + m.dirOut * (p - m.length);
    return curvePoint(m, parameterAt(m, p));
}

Vec3 TrafficJunctions::headingAt(int mi, float p) const {
    const JunctionMove& m = move(mi);
    if (p <= 0 || !(m.length > 0)) return p <= 0 ? m.dirIn : m.dirOut;
    if (p >= m.length) return m.dirOut;
    return unitOr(flat(curveTangent(m, parameterAt(m, p))), m.dirIn);
}

float TrafficJunctions::clearOf(int mi, int other) {
    if (!known(mi) || !known(other)) return kNeverTouch;
    // The order of the pair matters: the answer is a progress along `other`, so swapping the two
    // asks a different question.
    const std::uint64_t key =
        (static_cast<std::uint64_t>(mi) << 32) | static_cast<std::uint32_t>(other);
    if (const auto found = clear_.find(key); found != clear_.end()) return found->second;
    const float halfLength = carLength_ / 2 + kTouchMargin;
    const float halfWidth = carWidth_ / 2 + kTouchMargin;
    // From the car's front at the lane's end to its back past the lane after.
    const float first = -carLength_ / 2 - kSampleStep;
    std::vector<std::pair<Vec3, Vec3>> mine;
    // These poses do not depend on `q`, so they are worked out once rather than for every step of
    // the other car.
    for (float p = first; p <= move(mi).length + carLength_; p += kSampleStep)
        mine.emplace_back(pointAt(mi, p), headingAt(mi, p));
    // -infinity also serves as "no touch yet" and ends the outer loop once replaced. A caller
    // testing `progress < clearOf(...)` is then never held up by a way that does not touch.
    float clear = kNeverTouch;
    // From the far end of the other way back: the first touch found is the furthest.
    for (float q = move(other).length + carLength_; q >= first && clear == kNeverTouch;
         q -= kSampleStep) {
        const Vec3 at = pointAt(other, q), heading = headingAt(other, q);
        for (const auto& [p, h] : mine) {
            if (boxesTouch(p, h, at, heading, halfLength, halfWidth)) {
                // One step past the furthest touching sample: a touch at 6.5 m gives 7 m.
                clear = q + kSampleStep;
                break;
            }
        }
    }
    // Pairs that never touch are kept too, since they cost the full search.
    clear_.emplace(key, clear);
    return clear;
}

}  // namespace bd
