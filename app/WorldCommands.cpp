// Moving the player through the world: handed to whatever the kits installed.
#include "app/CommandTable.h"
#include "app/RunnerExtensions.h"
#include "app/ScriptError.h"

namespace bd {

namespace {
constexpr const char* kNoBus = "no player bus in this scene";
constexpr const char* kNoWalker = "no walker in this scene";

// `drive` and `pilot`: KMH and a TARGET, handed to the extension of that name.
using RouteMove = decltype(RunnerExtensions::drive) RunnerExtensions::*;

// Reads the arguments when the line is parsed and returns the step that makes the move. The
// command pointer is kept in the step, not its text, so it must outlive the step, as the literals
// passed here do.
Step routeMove(Args& args, const char* command, RouteMove member) {
    const double kmh = args.number("KMH");
    // A target left out reaches the handler as an empty string.
    std::string target = args.empty() ? std::string() : args.word("TARGET");
    return [kmh, target, command, member](Session& s) {
        // Looked up only when the step runs, so a line parses whether or not a handler is
        // installed, and a missing one is reported at that point.
        const auto& handler = runnerExtensions().*member;
        if (!handler) throw ScriptError(std::string(command) + ": " + kNoBus);
        return handler(s, kmh, target);
    };
}

Step drive(Args& args) { return routeMove(args, "drive", &RunnerExtensions::drive); }

Step pilot(Args& args) { return routeMove(args, "pilot", &RunnerExtensions::pilot); }

Step speed(Args& args) {
    const double kmh = args.number("KMH");
    return [kmh](Session& s) {
        const auto& handler = runnerExtensions().speed;
        if (!handler) throw ScriptError(std::string("speed: ") + kNoBus);
        return handler(s, kmh);
    };
}

Step walkTo(Args& args) {
    std::string target = args.word("TARGET");
    return [target](Session& s) {
        const auto& handler = runnerExtensions().walkTo;
        if (!handler) throw ScriptError(std::string("walk-to: ") + kNoWalker);
        return handler(s, target);
    };
}
Step traffic(Args& args) {
    const std::string mode = args.word("on|off");
    if (mode != "on" && mode != "off")
        throw ScriptError("traffic: expected on or off, not " + mode);
    // -1 means no number was given, which keeps it apart from an explicit 0 cars.
    int cars = -1;
    if (!args.empty()) {
        if (mode == "off") throw ScriptError("traffic: off takes no number of cars");
        const double n = args.number("CARS");
        // Written as a negated range so that NaN is refused too. The range is tested before the
        // cast, which therefore only sees values that fit an int; 2.5 is then refused because it
        // casts to 2.
        if (!(n >= 0 && n <= 200) || n != static_cast<int>(n))
            throw ScriptError("traffic: CARS must be a whole number 0 to 200");
        cars = static_cast<int>(n);
    }
    // The mode is reduced to a bool here, which is enough because anything but on or off was
    // refused above.
    return [on = mode == "on", cars](Session& s) {
        const auto& handler = runnerExtensions().traffic;
        if (!handler) throw ScriptError("traffic: no traffic kit in this game");
        return handler(s, on, cars);
    };
}
}  // namespace

// Adds each command with its name, usage, help text and the parser above that turns its arguments
// into a step.
void addWorldCommands(CommandTable& t) {
    t.add({"walk-to", "walk-to TARGET", "the walker walks to TARGET, triggers firing", walkTo});
    t.add({"drive", "drive KMH [TARGET]",
           "the player's bus follows the route at KMH to TARGET (default: the level's end)",
           drive});
    t.add({"pilot", "pilot KMH [TARGET]",
           "drive the player's bus on the keys along the route at up to KMH to TARGET "
           "(default: the level's end), through the world and the traffic",
           pilot});
    t.add({"speed", "speed KMH", "set the player's bus's speed", speed});
    t.add({"traffic", "traffic on [CARS] | traffic off",
           "traffic on the city roads, at most CARS cars (default: the level's own), or none",
           traffic});
}

}  // namespace bd
