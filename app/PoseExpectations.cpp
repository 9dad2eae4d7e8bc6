// Expectations on where things are: an object's position and heading, and objects gone.
#include <cmath>

#include "app/CommandTable.h"
#include "app/ObjectLookup.h"
#include "app/ScriptError.h"
#include "app/Session.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/SceneObject.h"

namespace bd {

namespace {
std::optional<Failure> holds(bool ok, std::string expected, std::string found) {
    if (ok) return std::nullopt;
    return Failure{std::move(expected), std::move(found)};
}

// Half a metre: a bus at its stop, a walker at a door, not the exact float of a drive.
constexpr double kNearMetres = 0.5;
constexpr double kNearDegrees = 1;

std::string point(Vec3 p) {
    return "(" + formatFloat(p.x) + ", " + formatFloat(p.y) + ", " + formatFloat(p.z) + ")";
}

double tolerance(Args& args, const char* what, double fallback) {
    if (args.empty()) return fallback;
    const double v = args.number(what);
    if (v < 0) args.fail(std::string(what) + " must not be negative");
    return v;
}

Step near(Args& args) {
    std::string name = args.word("OBJECT");
    std::string target;
    Vec3 p;
    // A number after OBJECT starts X Y Z; anything else names the target.
    double first = 0;
    if (!parseDouble(args.peek(), first)) {
        target = args.word("TARGET");
    } else {
        p.x = args.floatNumber("X");
        p.y = args.floatNumber("Y");
        p.z = args.floatNumber("Z");
    }
    const double metres = tolerance(args, "METRES", kNearMetres);
    return [name, target, p, metres](Session& s) {
        const Vec3 at = findObject(s.engine(), name).position();
        const Vec3 to = target.empty() ? p : findObject(s.engine(), target).position();
        const double dx = at.x - to.x, dy = at.y - to.y, dz = at.z - to.z;
        const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
        return holds(d <= metres,
                     name + " within " + formatDouble(metres) + " m of " +
                         (target.empty() ? point(to) : target + " " + point(to)),
                     name + " at " + point(at) + ", " + formatDouble(std::round(d * 100) / 100) +
                         " m away");
    };
}

// The angle about one axis, for an object turned about that axis: y the heading (0 faces
// +Z, 90 faces +X), z a dial in the screen's plane, x a pitch.
double angleAbout(const Quat& r, char axis) {
    constexpr double kDegrees = 180.0 / 3.14159265358979;
    if (axis == 'y') return r.yaw();
    if (axis == 'z') {
        const Vec3 right = r.rotate({1, 0, 0});
        return std::atan2(right.y, right.x) * kDegrees;
    }
    const Vec3 up = r.rotate({0, 1, 0});
    return std::atan2(up.z, up.y) * kDegrees;
}

// Two angles apart, the short way round.
double apart(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return d > 180 ? 360 - d : d;
}

Step rotation(Args& args) {
    std::string name = args.word("OBJECT");
    char axis = 'y';
    if (args.peek() == "x" || args.peek() == "y" || args.peek() == "z") axis = args.word("AXIS")[0];
    const double wanted = args.number("YAW");
    const double degrees = tolerance(args, "DEGREES", kNearDegrees);
    return [name, axis, wanted, degrees](Session& s) {
        const double found = angleAbout(findObject(s.engine(), name).rotation(), axis);
        const std::string about = axis == 'y' ? "" : std::string(" about ") + axis;
        const auto shown = [](double v) { return formatDouble(std::round(v * 100) / 100); };
        return holds(apart(found, wanted) <= degrees,
                     name + " turned " + shown(wanted) + about + " within " +
                         formatDouble(degrees) + " degrees",
                     name + " turned " + shown(found) + about);
    };
}

bool goingAway(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent()) {
        if (p->destroyRequested()) return true;
    }
    return false;
}

// Gone: no loaded object by that name or path, counting one destroyed in this frame.
Step absent(Args& args) {
    std::string name = args.word("OBJECT");
    return [name](Session& s) {
        std::vector<std::string> paths;
        s.engine().scenes().walk(
            [&](SceneObject& o) {
                if (!goingAway(o) && objectMatches(o, name)) paths.push_back(o.path());
                return false;
            },
            true);
        return holds(paths.empty(), name + " absent",
                     paths.empty() ? "" : name + " present at " + paths.front());
    };
}
}  // namespace

void addPoseExpectations(CommandTable& t) {
    t.add({"near", "expect near OBJECT TARGET|X Y Z [METRES]",
           "the object stands within METRES (default 0.5) of TARGET or the point", near});
    t.add({"rotation", "expect rotation OBJECT [x|y|z] YAW [DEGREES]",
           "the object's turn about the axis (default y, its heading) within DEGREES (default 1)",
           rotation});
    t.add({"absent", "expect absent OBJECT", "no loaded object has that name or path", absent});
}

}  // namespace bd
