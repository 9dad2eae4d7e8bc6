// The runner's `pilot`: the player's bus driven along the level's route on the keys alone.
#include "app/PilotCommand.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "app/ObjectLookup.h"
#include "app/Pilot.h"
#include "app/RunnerExtensions.h"
#include "app/ScriptError.h"
#include "app/Session.h"
#include "Scripts/SavedKeys.h"
#include "content/world/RoadNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/DriveRoute.h"
#include "platform/kits/VehicleController.h"
#include "platform/kits/VehicleKit.h"
#include "platform/store/PreferenceStore.h"

namespace bd {

namespace {

// A driver that gets nowhere still ends: a minute, and four times what the way takes at
// the speed asked.
constexpr float kStraightOut = 8;
constexpr float kJoinUp = 15;

// Moves the way sideways, to its right, keeping its corners' angles (the first point, where
// the bus stands, stays).
void keepRight(std::vector<Vec3>& way, float metres) {
    auto right = [](Vec3 a, Vec3 b) {
        const Vec3 d = Vec3{b.x - a.x, 0, b.z - a.z}.normalized();
        return Vec3{d.z, 0, -d.x};
    };
    const std::vector<Vec3> line = way;
    for (std::size_t i = 1; i < line.size(); ++i) {
        const Vec3 in = right(line[i - 1], line[i]);
        const Vec3 out = i + 1 < line.size() ? right(line[i], line[i + 1]) : in;
        const Vec3 mid = (in + out).normalized();
        const float c = Vec3::dot(mid, in);
        if (c > 0.2f) way[i] = line[i] + mid * (metres / c);
    }
}

double timeLimit(float metres, double kmh) { return 60 + 4 * metres / (kmh / 3.6); }

}  // namespace

std::vector<Vec3> pilotWay(Engine& e, const VehicleController& bus, std::optional<Vec3> to) {
    // From where the bus stands, a few metres straight on (out of a bay as a driver leaves
    // it), then the road.
    const Vec3 at = bus.object().position();
    const Vec3 ahead = at + bus.object().rotation().rotate({0, 0, kStraightOut});
    std::vector<Vec3> way{at};
    if (const DriveRoute* road = e.findObjectOfType<DriveRoute>()) {
        std::vector<Vec3> rest = road->ahead(ahead, to);
        // Onto the road some metres up it, as a driver leaving a bay beside it joins its
        // lane, rather than at its very first point.
        if (rest.size() > 1 && !road->points.empty() && rest[0] == road->points.front() &&
            Vec3::dot(rest[0] - ahead, rest[1] - rest[0]) > 0) {
            const Vec3 along = rest[1] - rest[0];
            const float length = std::hypot(along.x, along.z);
            if (length > 0) rest[0] = rest[0] + along * (std::min(kJoinUp, length / 2) / length);
        }
        if (rest.size() > 1 || to) way.push_back(ahead);
        for (Vec3 p : rest) way.push_back(p);
    } else if (to) {
        way.push_back(*to);
    } else {
        return {};
    }
    // An off-road track's route is its middle, and its lanes lie either side: the bus keeps
    // to the right-hand one, where the oncoming cars pass it by. A city route is its lane.
    if (prefs(e).getInt(keys::Mode, 0) == mode::OffRoad) keepRight(way, road::kTrackWidth / 4);
    return way;
}

namespace {

std::optional<Failure> pilot(Session& s, double kmh, const std::string& target) {
    Engine& e = s.engine();
    VehicleController* bus = e.service<VehicleKit>().activePlayerVehicle();
    if (!bus) throw ScriptError("pilot: no player bus in this scene");
    if (!(kmh > 0 && kmh <= bus->handling.topSpeed * 3.6f))
        throw ScriptError("pilot: KMH must be above 0 to " +
                          formatFloat(bus->handling.topSpeed * 3.6f) + ", not " + formatDouble(kmh));
    std::optional<Vec3> to;
    if (!target.empty()) to = findObject(e, target).position();
    std::vector<Vec3> way = pilotWay(e, *bus, to);
    if (way.empty()) throw ScriptError("pilot: the scene has no route to follow; name a TARGET");
    Pilot driver(e, *bus, std::move(way), static_cast<float>(kmh));
    const double limit = timeLimit(driver.length(), kmh);
    const std::string stuck = runPilot(e, driver, limit, [&s] { s.frames(1); });
    if (stuck.empty()) return std::nullopt;
    const std::string where = target.empty() ? "the level's end" : target;
    return Failure{"the bus at " + where + " within " + formatDouble(std::round(limit)) + " s",
                   stuck};
}

}  // namespace

void installPilotCommand(RunnerExtensions& extensions) { extensions.pilot = pilot; }

}  // namespace bd
