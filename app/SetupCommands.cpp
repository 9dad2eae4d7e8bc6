// Set-up: the state a run starts from, given at any time.
#include <limits>

#include "app/CommandTable.h"
#include "app/Fields.h"
#include "app/ObjectLookup.h"
#include "app/ScriptError.h"
#include "app/Session.h"
#include "platform/core/FieldCodec.h"
#include "platform/store/PrefChange.h"

namespace bd {

namespace {
// The first name gets no separator: two scenes A and B give "A, B". Each index lies below
// buildCount, which the dereference of buildName relies on.
std::string buildList(const SceneManager& scenes) {
    std::string out;
    for (std::size_t i = 0; i < scenes.buildCount(); ++i) {
        out += (i ? ", " : "") + *scenes.buildName(static_cast<int>(i));
    }
    return out;
}

// The scene name is checked when the step runs, since the build list belongs to the session's
// engine and is not known while parsing.
Step start(Args& args) {
    std::string scene = args.word("SCENE");
    return [scene](Session& s) -> std::optional<Failure> {
        App& app = s.app();
        if (app.frameRan()) throw ScriptError("start: only before the first frame");
        SceneManager& scenes = s.engine().scenes();
        // Looked up before the app is started, so a wrong name throws without having begun
        // anything.
        const int index = scenes.buildIndexOf(scene);
        if (index < 0) {
            throw ScriptError("start: no scene \"" + scene + "\" in the build list (" +
                              buildList(scenes) + ")");
        }
        app.start();
        // Starting may already have made SCENE the active one; loading it again would create its
        // objects a second time.
        if (!scenes.activeScene() || scenes.activeScene()->name() != scene) scenes.loadNow(index);
        return std::nullopt;
    };
}

Step pref(Args& args) {
    using K = PrefChangeKind;
    // The offered words come from enumName, so enumFromName finds each of them again and the
    // dereference holds.
    const K kind = *enumFromName<K>(args.choice(
        "the kind", {enumName(K::Int), enumName(K::Float), enumName(K::String), enumName(K::Delete)}));
    std::string key = args.word("KEY");
    switch (kind) {
        // Deleting takes no value, so this case returns before any VALUE is read.
        case K::Delete:
            return [key](Session& s) -> std::optional<Failure> {
                s.app().store().deleteKey(key);
                return std::nullopt;
            };
        case K::Int: {
            // Read as a 32-bit number here, so a value that does not fit is a parse error with its
            // line and not a surprise in the run.
            const int v = args.int32("VALUE");
            return [key, v](Session& s) -> std::optional<Failure> {
                s.app().store().setInt(key, v);
                return std::nullopt;
            };
        }
        case K::Float: {
            const float v = args.floatNumber("VALUE");
            return [key, v](Session& s) -> std::optional<Failure> {
                s.app().store().setFloat(key, v);
                return std::nullopt;
            };
        }
        // Text needs no conversion, so this kind leaves the switch and is handled below it.
        case K::String:
        case K::Save:  // not offered above
            break;
    }
    std::string v = args.word("VALUE");
    return [key, v](Session& s) -> std::optional<Failure> {
        s.app().store().setString(key, v);
        return std::nullopt;
    };
}

// Before the behaviour exists the value goes into the scene; once it exists, into the
// behaviour itself.
Step set(Args& args) {
    MemberRef ref = parseMemberRef(args.word("[OBJECT:]TYPE.FIELD"));
    std::string value = args.word("VALUE");
    // Kept with the value because a scene value may be applied many steps later, when an error
    // must still name this line.
    std::string where = args.where();
    return [ref, value, where](Session& s) -> std::optional<Failure> {
        Engine& e = s.engine();
        // Stays empty before the app has started, or when no loaded object or behaviour fits; the
        // value then waits in the scene.
        std::vector<Behaviour*> found;
        if (s.app().started()) {
            // An object that is not loaded yet is a scene value too; an ambiguous one is
            // an error either way.
            const SceneObject* on = nullptr;
            if (!ref.object.empty() && countMatching(e, ref.object) > 0) {
                on = &findObject(e, ref.object);
            }
            // A named object that is not loaded must not fall back to a search by type alone, or
            // the value could land on another object's behaviour.
            if (on || ref.object.empty()) found = behavioursOfType(e, ref.type, on);
        }
        if (found.empty()) {
            s.sceneValues().add(ref, value, where);
            return std::nullopt;
        }
        // Several behaviours may have been found; this call picks the single one meant or throws,
        // so a value is not written to an arbitrary one.
        Behaviour& b = findBehaviour(e, ref);  // throws when ambiguous
        setField(b, ref.member, value, scriptFieldContext(e));
        return std::nullopt;
    };
}

Step seed(Args& args) {
    const std::int64_t n = args.count("N");
    // The largest seed is 4294967295; without this check the cast below would turn 4294967296 into
    // 0.
    if (n > std::numeric_limits<std::uint32_t>::max()) args.fail("N does not fit 32 bits");
    return [n](Session& s) -> std::optional<Failure> {
        s.app().setSeed(static_cast<std::uint32_t>(n));
        return std::nullopt;
    };
}

Step randomNext(Args& args) {
    std::vector<double> values;
    // The body runs before the test, so at least one V is read and a bare "random-next" does not
    // pass as an empty list.
    do {
        const double v = args.number("V");
        // 0 is allowed and 1 is not, the usual range of a uniform draw.
        if (v < 0 || v >= 1) args.fail("each V must lie in [0, 1)");
        values.push_back(v);
    } while (!args.empty());
    return [values](Session& s) -> std::optional<Failure> {
        for (double v : values) s.engine().random().forceNext(v);
        return std::nullopt;
    };
}

// The engine counts a frame as at most 1/3 s of real time (a stall), so below 3 frames a
// second `wait` would cover less time than it says.
Step fps(Args& args) {
    const std::int64_t n = args.integer("N");
    // At 2 a frame would stand for 0.5 s but count as 1/3 s, so two frames would cover 2/3 s
    // instead of 1 s.
    if (n < 3 || n > 1000) args.fail("N must lie in 3..1000");
    return [n](Session& s) -> std::optional<Failure> {
        s.app().host().setFramesPerSecond(static_cast<int>(n));
        return std::nullopt;
    };
}

Step clock(Args& args) {
    const std::string text = args.word("YYYY-MM-DDTHH:MM:SS");
    const auto dt = calendar::parseIso(text);
    if (!dt) args.fail("\"" + text + "\" is not a date-time YYYY-MM-DDTHH:MM:SS");
    // Converted once while parsing; the dereference relies on args.fail not returning for a bad
    // date.
    const std::int64_t ticks = calendar::toTicks(*dt);
    return [ticks](Session& s) -> std::optional<Failure> {
        s.app().localClock().setLocalNow(ticks);
        return std::nullopt;
    };
}

Step zone(Args& args) {
    const std::string text = args.word("±HH:MM");
    const auto offset = calendar::parseOffset(text);
    if (!offset) args.fail("\"" + text + "\" is not a zone offset like +02:00 or -05:30");
    // Captures the offset itself, not the optional, as its presence has just been checked.
    return [offset = *offset](Session& s) -> std::optional<Failure> {
        s.app().localClock().setOffset(offset);
        return std::nullopt;
    };
}
}  // namespace

// Registers the parsers above under their first words, each with its usage and a short
// description. The parsers run while the script is read, and the steps they return run later, in
// script order.
void addSetupCommands(CommandTable& t) {
    t.add({"start", "start SCENE", "begin the app, then load SCENE before the first frame", start});
    t.add({"pref", "pref int|float|string KEY VALUE, pref delete KEY",
           "write or delete a preference", pref});
    t.add({"set", "set [OBJECT:]TYPE.FIELD VALUE",
           "set a field (a scene value before the behaviour is created)", set});
    t.add({"seed", "seed N", "seed the random source", seed});
    t.add({"random-next", "random-next V...", "the next uniform draws return these values",
           randomNext});
    t.add({"fps", "fps N", "frames per second from now on", fps});
    t.add({"clock", "clock YYYY-MM-DDTHH:MM:SS", "set the local date-time now", clock});
    t.add({"zone", "zone ±HH:MM", "change the zone's offset; the UTC instant stays", zone});
}

}  // namespace bd
