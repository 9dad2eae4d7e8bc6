// Actions: time, the player's input, calls into the scene, moving objects.
#include "app/CommandTable.h"
#include "app/ObjectLookup.h"
#include "app/Recorder.h"
#include "app/ScreenText.h"
#include "app/ScriptError.h"
#include "app/Session.h"
#include "platform/core/FieldCodec.h"
#include "platform/physics/Body.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

namespace bd {

namespace {
// The result of a step with nothing to report. A Failure stands for an expectation that did not
// hold, while a step that cannot be carried out throws ScriptError.
std::optional<Failure> done() {
    return std::nullopt;
}

// One command runs at most this many frames (46 hours at 60 fps), so that a slip of the
// keyboard ends as an error rather than as a run that never finishes. Longer spans of
// the calendar are a `clock` away.
constexpr long long kMostFrames = 10'000'000;

// Compares in floating point before converting, so a huge span is refused and never reaches the
// frame count. At 60 fps 200000 s would be 12,000,000 frames and is an error. It needs the host's
// frame rate and so runs with the step, not while the words are read.
long long framesOf(Session& s, double seconds, const char* command) {
    const HeadlessHost& host = s.app().host();
    if (seconds * host.framesPerSecond() > static_cast<double>(kMostFrames)) {
        throw ScriptError(std::string(command) + ": " + formatSeconds(seconds) +
                          " s are more than " + std::to_string(kMostFrames) + " frames at " +
                          std::to_string(host.framesPerSecond()) + " fps");
    }
    return host.framesFor(seconds);
}

// The commands here share this shape: the body reads and checks the words, and the returned step
// does the work later on a Session. The step captures values and not `args`, which it may outlive.
Step frames(Args& args) {
    const std::int64_t n = args.count("N");
    if (n > kMostFrames) args.fail("N must be at most " + std::to_string(kMostFrames));
    return [n](Session& s) {
        s.frames(n);
        return done();
    };
}

Step wait(Args& args) {
    const double seconds = args.seconds("S");
    return [seconds](Session& s) {
        s.frames(framesOf(s, seconds, "wait"));
        return done();
    };
}

// Checks before every frame and after the last, so an expectation that already holds
// costs no frame and one that comes true on the last frame of the span still counts. What
// it names may belong to a scene still to come: a check that cannot be made yet (no such
// object loaded) is "not yet", and is the script's error only when the time is up.
Step waitUntil(Args& args) {
    std::vector<std::string> words = args.rest();
    std::size_t within = words.size();
    // Searches from the end, so the last "within" splits the line and an expectation may contain
    // that word itself. Leaving `within` at words.size() means none was found.
    for (std::size_t i = words.size(); i-- > 0;) {
        if (words[i] == "within") {
            within = i;
            break;
        }
    }
    if (within == words.size()) args.fail("\"within S\" is missing");
    if (within == 0) args.fail("EXPECTATION is missing");
    // The words after "within" get their own Args with the same usage, so that a bad number is
    // reported like one of any other command.
    Args tail(args.usage(),
              std::vector<std::string>(words.begin() + static_cast<std::ptrdiff_t>(within) + 1,
                                       words.end()));
    const double seconds = tail.seconds("S");
    tail.end();
    // Parsed here and not in the step, so a malformed expectation is found before any frame of
    // this command runs.
    Step check =
        parseExpectation(std::vector<std::string>(
                             words.begin(), words.begin() + static_cast<std::ptrdiff_t>(within)),
                         args.where());
    return [check, seconds](Session& s) -> std::optional<Failure> {
        const long long frames = framesOf(s, seconds, "wait-until");
        std::string error;
        // Gives nullopt once the expectation holds. A check that throws also counts as not met,
        // and `error` keeps its reason; clearing it on each try means only the final attempt
        // decides how the command ends.
        const auto attempt = [&]() -> std::optional<Failure> {
            try {
                error.clear();
                return check(s);
            } catch (const ScriptError& e) {
                error = e.what();
                return Failure{};
            }
        };
        std::optional<Failure> last = attempt();
        // One check comes before the loop and one after each frame, so 1 s at 60 fps means at most
        // 60 frames and 61 checks.
        for (long long i = 0; last && i < frames; ++i) {
            s.app().frame();
            last = attempt();
        }
        // If the last attempt could not even be made, its reason is thrown in place of the blank
        // Failure made above. Otherwise the real Failure goes back with the time span added to
        // what was expected.
        if (last && !error.empty()) {
            throw ScriptError("after " + formatDouble(seconds) + " s, " + error);
        }
        if (last) last->expected += " within " + formatDouble(seconds) + " s";
        return last;
    };
}

SceneObject& visibleObject(Session& s, const std::string& name, const char* command) {
    SceneObject& o = findObject(s.engine(), name);
    if (!o.activeInHierarchy()) {
        throw ScriptError(std::string(command) + ": " + name + " is not visible");
    }
    return o;
}

Step tap(Args& args) {
    std::string name = args.word("OBJECT");
    return [name](Session& s) {
        SceneObject& o = findObject(s.engine(), name);
        auto* button = o.getComponent<Button>();
        if (!button) throw ScriptError("tap: " + name + " has no button");
        // Called only for its exception; the object is already at hand. The order of the checks
        // decides which error is seen: no button, then not visible, then not interactable.
        visibleObject(s, name, "tap");
        if (!button->interactable) {
            throw ScriptError("tap: the button " + name + " is not interactable");
        }
        button->press();
        return done();
    };
}

Step type(Args& args) {
    std::string name = args.word("OBJECT");
    std::string text = args.word("TEXT");
    return [name, text](Session& s) {
        SceneObject& o = findObject(s.engine(), name);
        auto* field = o.getComponent<InputField>();
        if (!field) throw ScriptError("type: " + name + " has no input field");
        visibleObject(s, name, "type");
        if (!field->interactable) {
            throw ScriptError("type: the input field " + name + " is not interactable");
        }
        field->userEdit(text);
        return done();
    };
}

// Visits the object before its children, depth first, and makes no distinction between active and
// inactive ones.
void forEachIn(const SceneObject& o, const std::function<void(const SceneObject&)>& visit) {
    visit(o);
    for (const auto& c : o.children()) forEachIn(*c, visit);
}

// A bare operation goes to the active scene's controller: the type the game names for the
// scene, else the one behaviour of the scene that has the operation.
Behaviour& controllerFor(Session& s, const std::string& operation) {
    const Scene* scene = s.engine().scenes().activeScene();
    if (!scene) throw ScriptError("call: no scene is loaded yet");
    const std::string_view type = s.game().controllerOf(scene->name());
    std::vector<Behaviour*> found;
    for (const auto& root : scene->roots()) {
        forEachIn(*root, [&](const SceneObject& o) {
            for (const auto& c : o.components()) {
                auto* b = c->asBehaviour();
                if (!b) continue;
                // When the game names a type, only the type is compared; whether it has the
                // operation is checked later in `call`, which can list the ones it does have.
                // Without a named type the operation itself is the test.
                if (type.empty() ? b->typeInfo().findOperation(operation) != nullptr
                                 : b->typeName() == type) {
                    found.push_back(b);
                }
            }
        });
    }
    const std::string what = type.empty() ? "behaviour with an operation " + operation
                                          : "controller " + std::string(type);
    if (found.empty()) throw ScriptError("call: no " + what + " in scene " + scene->name());
    // Several matches are an error and not settled by scene order, since the script could
    // otherwise reach a different behaviour after the scene is rearranged.
    if (found.size() > 1) {
        throw ScriptError("call: " + std::to_string(found.size()) + " of the " + what +
                          " in scene " + scene->name() + "; write TYPE.OPERATION");
    }
    return *found[0];
}

// The article is part of the text because callWith puts it straight after "takes".
const char* argumentName(TypeInfo::Argument a) {
    switch (a) {
        case TypeInfo::Argument::Int:
            return "an INT";
        case TypeInfo::Argument::Float:
            return "a FLOAT";
        case TypeInfo::Argument::Text:
            return "a TEXT";
        case TypeInfo::Argument::None:
            break;
    }
    return "no argument";
}

// The argument is kept as its word until the operation is known: "3" is an INT for one
// operation, a FLOAT for another and a TEXT for a third.
void callWith(Behaviour& b, const TypeInfo::Operation& op, const std::optional<std::string>& word) {
    const std::string what = "call: " + b.typeName() + "." + op.name;
    if (op.argument == TypeInfo::Argument::None) {
        if (word) throw ScriptError(what + " takes no argument");
        // An operation without an argument goes through the same integer entry as an INT one, and
        // 0 merely fills the parameter.
        op.call(b, 0);
        return;
    }
    if (!word) throw ScriptError(what + " takes " + argumentName(op.argument));
    // Wrapping the single word in Args reuses the number parsing and its error messages. The usage
    // string repeats the one registered for `call` below, so change both together.
    Args value("call [TYPE.]OPERATION [INT|FLOAT|TEXT]", {*word});
    switch (op.argument) {
        case TypeInfo::Argument::Int:
            op.call(b, value.int32("INT"));
            break;
        case TypeInfo::Argument::Float:
            op.callFloat(b, value.floatNumber("FLOAT"));
            // None has returned above, so only Text arrives here, and its word is passed on
            // unparsed.
            break;
        default:
            op.callText(b, *word);
            break;
    }
}

Step call(Args& args) {
    const std::string target = args.word("[TYPE.]OPERATION");
    std::optional<MemberRef> ref;
    // A dot selects the behaviour by type: "StopAnimation.StopAnim" names its target, while plain
    // "StopAnim" is left to controllerFor when the step runs.
    if (target.find('.') != std::string::npos) ref = parseMemberRef(target);
    const std::string operation = ref ? ref->member : target;
    std::optional<std::string> argument;
    if (!args.empty()) argument = args.word("ARGUMENT");
    return [ref, operation, argument](Session& s) {
        // Looked up each time the step runs, because the objects depend on the scenes loaded by
        // then.
        Behaviour& b = ref ? findBehaviour(s.engine(), *ref) : controllerFor(s, operation);
        const TypeInfo& info = b.typeInfo();
        const TypeInfo::Operation* op = info.findOperation(operation);
        if (!op) {
            std::string names;
            for (const auto& o : info.operations()) names += (names.empty() ? "" : ", ") + o.name;
            throw ScriptError("call: " + info.name() + " has no operation " + operation +
                              (names.empty() ? "" : " (it has " + names + ")"));
        }
        callWith(b, *op, argument);
        return done();
    };
}

// What a scene's own script does to a panel: switch the object on or off.
Step activate(Args& args, bool on) {
    std::string name = args.word("OBJECT");
    return [name, on](Session& s) {
        findObject(s.engine(), name).setActive(on);
        return done();
    };
}

Step timescale(Args& args) {
    const double v = args.number("V");
    // Both ends are allowed. At 0 game time stands still, yet `wait` still ends because it counts
    // real time.
    if (v < 0 || v > 100) args.fail("V must lie in 0..100");
    return [v](Session& s) {
        s.engine().clock().setTimeScale(static_cast<float>(v));
        return done();
    };
}

Step move(Args& args) {
    std::string name = args.word("OBJECT");
    std::string target;
    Vec3 p;
    // One remaining word is the name of another object; otherwise three coordinates are read, so
    // "move A B" copies a position and "move A 1 2 3" sets one.
    if (args.remaining() == 1) {
        target = args.word("TARGET");
    } else {
        p.x = args.floatNumber("X");
        p.y = args.floatNumber("Y");
        p.z = args.floatNumber("Z");
    }
    return [name, target, p](Session& s) {
        SceneObject& o = findObject(s.engine(), name);
        // An empty target marks the coordinate form. A named target's position is read when the
        // step runs, so it reflects earlier moves.
        const Vec3 to = target.empty() ? p : findObject(s.engine(), target).position();
        o.setPosition(to);
        // A pending move of the body would carry it back at the next step.
        if (auto* body = o.getComponent<Body>()) {
            // The body is given the same destination as the object, so the two agree, and it is
            // woken in case it had come to rest.
            body->movePosition(to);
            body->wakeUp();
        }
        return done();
    };
}

Step pointer(Args& args) {
    const bool down = args.choice("the state", {"down", "up"}) == "down";
    return [down](Session& s) {
        s.engine().input().setPointer(down);
        return done();
    };
}

Step pointerMove(Args& args) {
    const float dx = args.floatNumber("DX");
    return [dx](Session& s) {
        s.engine().input().setHorizontalAxis(dx);
        return done();
    };
}

Step pointerAt(Args& args) {
    const float x = args.floatNumber("X");
    const float y = args.floatNumber("Y");
    return [x, y](Session& s) {
        s.engine().input().setPointerPosition(x, y);
        return done();
    };
}

float unitRange(Args& args, const char* what, float low) {
    const float v = args.floatNumber(what);
    // Both limits are accepted. `low` is 0 for the pedals and the handbrake, and -1 for steering,
    // which goes both ways.
    if (v < low || v > 1) args.fail(std::string(what) + " must lie in " + formatFloat(low) + "..1");
    return v;
}

// The driving controls as held from the next frame on, until the next `controls`.
Step controls(Args& args) {
    DriveControls c;
    // Each call takes the next word, so the order of these lines is the order of the words in the
    // script.
    c.throttle = unitRange(args, "THROTTLE", 0);
    c.brake = unitRange(args, "BRAKE", 0);
    c.steer = unitRange(args, "STEER", -1);
    c.handbrake = unitRange(args, "HANDBRAKE", 0);
    // Without the last word the horn keeps the value a fresh DriveControls has.
    if (!args.empty()) c.horn = args.choice("the horn", {"horn", "no-horn"}) == "horn";
    return [c](Session& s) {
        s.engine().input().setDrive(c);
        return done();
    };
}

Step action(Args& args) {
    const std::string name =
        args.choice("ACTION", {"lights", "view", "look-left", "look-right", "pause"});
    DriveAction a = DriveAction::Pause;
    // Finds the enum value by comparing names, so each word accepted above must also be one
    // driveActionName returns; a word without a match would leave the initial Pause in place.
    for (int i = 0; i < static_cast<int>(DriveAction::Count); ++i) {
        if (name == driveActionName(static_cast<DriveAction>(i))) a = static_cast<DriveAction>(i);
    }
    return [a](Session& s) {
        s.engine().input().pressAction(a);
        return done();
    };
}

// Frames of a given real length, as a window's clock measured them: what a recording
// replays instead of the fixed frames of `frames`.
Step frameStep(Args& args) {
    const double seconds = args.seconds("S");
    // Zero is refused and 1 accepted. With the frame limit below, this bounds one command by count
    // as well as by the length of each frame.
    if (seconds <= 0 || seconds > 1) args.fail("S must lie above 0 and at most 1");
    const std::int64_t n = args.empty() ? 1 : args.count("N");
    if (n > kMostFrames) args.fail("N must be at most " + std::to_string(kMostFrames));
    return [seconds, n](Session& s) {
        // Each frame is given the same length: "frame-step 0.02 50" runs 50 frames that add up to
        // one second.
        for (std::int64_t i = 0; i < n; ++i) s.app().frameOf(secondsToTicks(seconds));
        return done();
    };
}

// Reads no words, so the table entries call it with just the direction.
Step hostEvent(bool background) {
    return [background](Session& s) {
        if (background) {
            s.app().host().background();
        } else {
            s.app().host().foreground();
        }
        return done();
    };
}
}  // namespace

// Each entry holds the command's word, its usage, a line of help and the function that turns its
// words into a step.
void addActionCommands(CommandTable& t) {
    t.add({"frames", "frames N", "run N frames", frames});
    t.add({"wait", "wait S", "run S seconds of real time, in whole frames", wait});
    t.add({"wait-until", "wait-until EXPECTATION within S",
           "run frames until the expectation holds; fail after S seconds", waitUntil});
    t.add({"tap", "tap OBJECT", "press the button on OBJECT", tap});
    t.add({"call", "call [TYPE.]OPERATION [INT|FLOAT|TEXT]",
           "call an operation (default TYPE: the scene's controller)", call});
    // activate and deactivate share one function, and the small lambdas fix the flag that tells
    // them apart.
    t.add({"activate", "activate OBJECT", "switch the object on", [](Args& a) {
               return activate(a, true);
           }});
    t.add({"deactivate", "deactivate OBJECT", "switch the object off", [](Args& a) {
               return activate(a, false);
           }});
    t.add({"timescale", "timescale V", "set the time scale (0 stands game time still)",
           timescale});
    t.add({"type", "type OBJECT TEXT", "edit an input field as the player would", type});
    t.add({"move", "move OBJECT TARGET, move OBJECT X Y Z", "place OBJECT", move});
    t.add({"pointer", "pointer down|up", "press or release the primary pointer", pointer});
    t.add({"pointer-move", "pointer-move DX", "set the horizontal axis", pointerMove});
    t.add({"pointer-at", "pointer-at X Y", "the pointer's position in screen pixels", pointerAt});
    t.add({"controls", "controls THROTTLE BRAKE STEER HANDBRAKE [horn|no-horn]",
           "hold the driving controls from the next frame on", controls});
    t.add({"action", "action lights|view|look-left|look-right|pause",
           "press a driving action once, seen at the next frame", action});
    t.add({"frame-step", "frame-step S [N]", "run N frames (default 1) of S real seconds each",
           frameStep});
    t.add({"background", "background", "the app goes to the background",
           [](Args&) { return hostEvent(true); }});
    t.add({"foreground", "foreground", "the app comes back from the background",
           [](Args&) { return hostEvent(false); }});
}

}  // namespace bd
