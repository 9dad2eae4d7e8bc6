#include "app/KitCommands.h"

#include <optional>
#include <string>
#include <vector>

#include "app/ObjectLookup.h"
#include "app/RunnerExtensions.h"
#include "app/ScriptError.h"
#include "app/Session.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/CharacterWalker.h"
#include "platform/kits/DriveRoute.h"
#include "platform/kits/TrafficKit.h"
#include "platform/kits/VehicleController.h"
#include "platform/kits/VehicleKit.h"

namespace bd {

namespace {

// A drive or a walk that never gets there ends after this much game time all the same.
constexpr double kLongestMove = 300;

VehicleController& playerBus(Session& s, const char* command) {
    VehicleController* bus = s.engine().service<VehicleKit>().activePlayerVehicle();
    if (!bus) throw ScriptError(std::string(command) + ": no player bus in this scene");
    return *bus;
}

void checkSpeed(const char* command, double kmh, const VehicleController& bus, bool zeroAllowed) {
    if ((zeroAllowed ? kmh >= 0 : kmh > 0) && kmh <= bus.maxSpeedKmh) return;
    throw ScriptError(std::string(command) + ": KMH must be " + (zeroAllowed ? "0" : "above 0") +
                      " to " + formatFloat(bus.maxSpeedKmh) + ", not " + formatDouble(kmh));
}

// Runs frames while the mover is still under way and still exists.
template <class T, class F>
void runWhile(Session& s, Handle<T> mover, F underWay) {
    Engine& e = s.engine();
    const double until = e.clock().time() + kLongestMove;
    while (mover && underWay(*mover) && e.clock().time() < until) {
        const double before = e.clock().time();
        s.frames(1);
        // A paused game (time scale 0) never gets there; it still ends on real time.
        if (e.clock().time() == before && e.clock().realtime() > until) break;
    }
}

std::optional<Failure> drive(Session& s, double kmh, const std::string& target) {
    VehicleController& bus = playerBus(s, "drive");
    checkSpeed("drive", kmh, bus, false);
    Engine& e = s.engine();
    std::optional<Vec3> to;
    if (!target.empty()) to = findObject(e, target).position();
    std::vector<Vec3> way;
    if (const DriveRoute* road = e.findObjectOfType<DriveRoute>()) {
        way = road->ahead(bus.object().position(), to);
    } else if (to) {
        way = {*to};
    } else {
        throw ScriptError("drive: the scene has no route to follow; name a TARGET");
    }
    bus.driveRoute(std::move(way), static_cast<float>(kmh));
    runWhile(s, bus.handleAs<VehicleController>(),
             [](const VehicleController& v) { return v.driving(); });
    return std::nullopt;
}

std::optional<Failure> speed(Session& s, double kmh) {
    VehicleController& bus = playerBus(s, "speed");
    checkSpeed("speed", kmh, bus, true);
    bus.setSpeed(static_cast<float>(kmh));
    return std::nullopt;
}

std::optional<Failure> walkTo(Session& s, const std::string& target) {
    Engine& e = s.engine();
    CharacterWalker* walker = e.findObjectOfType<CharacterWalker>();
    if (!walker) throw ScriptError("walk-to: no walker in this scene");
    walker->walkTo(findObject(e, target).position());
    runWhile(s, walker->handleAs<CharacterWalker>(),
             [](const CharacterWalker& w) { return w.walking(); });
    return std::nullopt;
}

// A setting of this run: levels switched on later read it, and traffic already on the roads
// follows it at its next frame (off removes every car).
std::optional<Failure> traffic(Session& s, bool on, int cars) {
    TrafficKit& kit = s.engine().service<TrafficKit>();
    kit.setEnabled(on);
    kit.setCarLimit(on ? cars : -1);
    return std::nullopt;
}

}  // namespace

void installKitCommands(RunnerExtensions& extensions) {
    extensions.drive = drive;
    extensions.speed = speed;
    extensions.walkTo = walkTo;
    extensions.traffic = traffic;
}

}  // namespace bd
