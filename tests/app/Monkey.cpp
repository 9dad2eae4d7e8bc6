/*
 * Plays the game at random from a seed and checks its rules after each accepted command. run()
 * picks a starting scene, plays the prelude, then repeats next(), which chooses a command from
 * what is on screen, and step(), which parses it, runs it on the session and hands over to
 * check(). Each accepted line is recorded before it runs, so the script in the result ends with
 * the command that failed. All random choices come from one generator, so adding or reordering a
 * draw changes what every seed plays.
 */
#include "tests/app/Monkey.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "Scripts/SavedKeys.h"
#include "app/CommandTable.h"
#include "app/ObjectLookup.h"
#include "app/ScriptError.h"
#include "app/Session.h"
#include "app/TempFolder.h"
#include "app/Words.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/CharacterWalker.h"
#include "platform/kits/VehicleController.h"
#include "platform/kits/VehicleKit.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

namespace bd::test {

namespace {

// The order counts: run() uses the seed modulo 4 as the index, and treats index 2 and up as scenes
// that need a mode.
constexpr const char* kScenes[] = {"Splash", "MainMenu", "CharachterSelection", "GamePlay"};
// Nothing a player can press for this long, and no request to quit: the player is stuck.
constexpr double kStuckSeconds = 120;

// A name for the object that the runner resolves to exactly this object.
std::optional<std::string> nameFor(Engine& engine, SceneObject& object) {
    // The plain name is tried first and the path second. When objects share a name, the lookup may
    // give another one, so the result is compared with this very object. If neither fits, there is
    // no name to use in a command.
    for (const std::string& spec : {object.name(), object.path()}) {
        if (tryFindObject(engine, spec) == &object) return spec;
    }
    return std::nullopt;
}

// Names of the widgets of one type that a player could use now. Those without a name of their own
// are left out, since no command could address them.
template <class T>
std::vector<std::string> usable(Engine& engine) {
    std::vector<std::string> names;
    for (T* widget : engine.findObjectsOfType<T>()) {
        bool can = false;
        if constexpr (std::is_same_v<T, Button>) can = widget->pressable();
        else can = widget->interactable && widget->object().activeInHierarchy();
        if (!can) continue;
        if (auto name = nameFor(engine, widget->object())) names.push_back(*name);
    }
    return names;
}

class Monkey {
  public:
    explicit Monkey(const MonkeyOptions& options) : options_(options), random_(options.seed) {
        Session::Options so;
        so.start.dataFolder = folder_.path();
        session_.emplace(gameSetup(), std::move(so));
    }

    MonkeyResult run() {
        // Every fourth seed starts in each scene, so that all of them get their share.
        // The later scenes are reached with a mode chosen, as the menus would have done.
        const std::size_t firstScene = options_.seed % 4;
        // pick(2) gives 0 or 1, so the mode is 1 or 2. With seed 6, 6 % 4 = 2: a mode is stored
        // first, then CharachterSelection is started, which needs it in place.
        if (firstScene >= 2) step("pref int Mode " + std::to_string(1 + pick(2)));
        if (firstScene != 0) step(std::string("start ") + kScenes[firstScene]);
        for (const std::string& line : options_.prelude) {
            // The result is moved out, so a Monkey is good for one run only.
            if (!step(line)) return std::move(result_);
        }
        for (int i = 0; i < options_.steps && result_.ok; ++i) {
            step(next());
            // Counts the monkey's own steps, including refused ones and the one that fails, but
            // not the starting lines or the prelude.
            ++result_.stepsRun;
        }
        return std::move(result_);
    }

  private:
    Engine& engine() { return session_->engine(); }
    // Gives 0 to n - 1. The distribution needs n to be at least 1, so lists are tested for being
    // empty before they are picked from.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    double chance() { return std::uniform_real_distribution<double>(0, 1)(random_); }

    std::string anyBytes() {
        std::string text;
        const int length = pick(12);
        for (int i = 0; i < length; ++i) {
            // Any byte but the line break, which would end the scenario's line.
            char c;
            do c = static_cast<char>(pick(256));
            while (c == '\n');
            // Digits and letters now and then, so number fields see numbers too.
            if (pick(3) == 0) c = "0123456789-+.eAz "[pick(17)];
            text += c;
        }
        return text;
    }

    std::string next() {
        // Once the game has asked to quit, only a new run makes sense.
        if (quitAsked_) return chance() < 0.5 ? "restart" : "kill";
        const std::vector<std::string> buttons = usable<Button>(engine());
        const std::vector<std::string> fields = usable<InputField>(engine());
        const std::string scene = sceneName();
        // One roll is compared with rising limits, and a case that does not apply passes the roll
        // on to the next. With all of them open, 55% are taps, 7% typing and 4% moving. With a
        // roll of 0.3, no buttons but a field on screen, the monkey types instead.
        const double roll = chance();
        if (roll < 0.55 && !buttons.empty()) return "tap " + buttons[pick(int(buttons.size()))];
        if (roll < 0.62 && !fields.empty())
            return joinWords({"type", fields[pick(int(fields.size()))], anyBytes()});
        if (roll < 0.66 && canDrive()) return "drive " + std::to_string(20 + pick(60));
        if (roll < 0.66 && walker()) {
            const std::vector<std::string> buses = busTargets();
            if (!buses.empty()) return "walk-to " + buses[pick(int(buses.size()))];
        }
        if (roll < 0.70) return chance() < 0.5 ? "background" : "foreground";
        if (roll < 0.72) return "restart";
        if (roll < 0.74) return "kill";
        if (roll < 0.80) return "frames " + std::to_string(1 + pick(3));
        if (roll < 0.95) return "wait " + std::to_string(1 + pick(30)) + "." + std::to_string(pick(10));
        return "wait " + std::to_string(10 + pick(30));
    }

    // The player's own means of moving: the bus while its controls are on, or the walker.
    bool canDrive() {
        const VehicleKit* kit = engine().findService<VehicleKit>();
        const VehicleController* bus = kit ? kit->activePlayerVehicle() : nullptr;
        return bus && bus->controllerEnabled();
    }
    CharacterWalker* walker() {
        CharacterWalker* w = engine().findObjectOfType<CharacterWalker>();
        return w && w->isActiveAndEnabled() ? w : nullptr;
    }
    // Where a walker would go: the buses' boarding volumes.
    std::vector<std::string> busTargets() {
        // Buses that cannot be named exactly are dropped, so the list may be empty even when buses
        // exist.
        std::vector<std::string> names;
        for (std::string_view tag : kBusTags) {
            for (SceneObject* o : engine().findAllWithTag(std::string(tag), false)) {
                if (auto name = nameFor(engine(), *o)) names.push_back(*name);
            }
        }
        return names;
    }

    std::string sceneName() {
        const Scene* s = engine().scenes().activeScene();
        return s ? s->name() : std::string();
    }

    // Runs one line as the scenario runner would; false once something is wrong.
    bool step(const std::string& line) {
        const SplitLine split = splitWords(line);
        if (!split.error.empty()) return fail("the monkey wrote a line the runner cannot split: " + line);
        // Read before the command runs, so that check() can tell how much time the step took.
        const double before = engine().clock().realtime();
        try {
            Step s = parseCommand(split.words, "monkey:" + std::to_string(result_.script.size() + 1));
            result_.script.push_back(line);
            if (auto failure = s(*session_))
                return fail("the step failed: expected " + failure->expected + ", found " + failure->found);
        } catch (const ScriptError& e) {
            // A refusal the monkey could not foresee (a drive with no route to follow):
            // the line does nothing and stays out of the script.
            result_.script.pop_back();
            result_.script.push_back("# refused: " + line + " (" + e.what() + ")");
            // A refused line is not a failure, and the checks below are skipped for it.
            return true;
        } catch (const std::exception& e) {
            return fail(std::string("the game raised \"") + e.what() + "\"");
        }
        session_->app().noteQuit();
        // Errors collected during the step fail the run even when the command itself succeeded;
        // only the first is reported.
        if (const auto errors = session_->sceneValues().takeErrors(); !errors.empty())
            return fail(errors.front());
        return check(line, before);
    }

    // Returns false so that callers can end with it directly. The step number is the length of the
    // script, which also counts the starting lines, the prelude and refused lines.
    bool fail(const std::string& why) {
        result_.ok = false;
        result_.failure = "after step " + std::to_string(result_.script.size()) + ": " + why;
        return false;
    }

    bool check(const std::string& line, double realBefore) {
        Engine& e = engine();
        PreferenceStore& store = session_->app().store();
        result_.scenesSeen.insert(sceneName());
        for (const char* key : {keys::TotalCash, keys::Dimond}) {
            // A key not stored yet reads as 0, which passes.
            const int value = store.getInt(key, 0);
            if (value < 0) return fail(std::string(key) + " is " + std::to_string(value));
            // This compares pointers, not text; it works because key was copied from that same
            // constant.
            if (key == keys::TotalCash) result_.mostCash = std::max(result_.mostCash, value);
        }
        for (const char* key : {keys::LevelProgress, keys::LevelProgressTwo}) {
            const float value = store.getFloat(key, 0);
            // Written as a negated range so that NaN fails too: each comparison with NaN is false,
            // so asking for value < 0 or value > 1 would let it through.
            if (!(value >= 0 && value <= 1)) {
                // A stream keeps a tiny excess visible: -1e-09 prints as such, where
                // std::to_string would give -0.000000.
                std::ostringstream text;
                text << key << " is " << value;
                return fail(text.str());
            }
            result_.mostProgress = std::max(result_.mostProgress, value);
        }
        for (int level = 0; level < kCityLevels + kOffRoadLevels; ++level) {
            for (const std::string& key : {keys::currentLevel(level), keys::currentLevelTwo(level)}) {
                const bool unlocked = store.getInt(key, 0) == 1;
                // The set belongs to the monkey and not to the game, so it outlives restarts and
                // kills. A level whose unlocking was not saved is caught in the next run.
                if (unlocked) unlocked_.insert(key);
                else if (unlocked_.count(key)) return fail(key + " was unlocked and is locked again");
            }
        }
        result_.levelsUnlocked = static_cast<int>(unlocked_.size());
        // A run ends only by a restart, a kill or the game asking to quit; in between the
        // player always has something to press, or the game moves on by itself.
        quitAsked_ = e.application().quitRequested();
        const bool newRun = line == "restart" || line == "kill" || line.rfind("start", 0) == 0;
        // Any of these means that the player can act, or that waiting has started afresh. Input
        // fields alone do not count as something to press.
        if (newRun || quitAsked_ || !usable<Button>(e).empty() || canDrive() || walker()) {
            nothingToPress_ = 0;
        } else {
            const double now = e.clock().realtime();
            // If the clock started over during the step, its present value is the time to add:
            // from 50 to 30 adds 30, not -20.
            nothingToPress_ += now >= realBefore ? now - realBefore : now;
            // The time adds up over steps. Four waits of 35 s with nothing to press reach 105
            // after the third and fail at 140 after the fourth.
            if (nothingToPress_ > kStuckSeconds)
                return fail("nothing to press in scene " + sceneName() + " for " +
                            std::to_string(int(nothingToPress_)) + " s, and no request to quit");
        }
        return true;
    }

    MonkeyOptions options_;
    std::mt19937_64 random_;
    // Declared before the session, so it is destroyed after it: the session's data folder exists
    // for as long as the session does.
    TempFolder folder_;
    std::optional<Session> session_;
    MonkeyResult result_;
    std::set<std::string> unlocked_;
    bool quitAsked_ = false;
    double nothingToPress_ = 0;
};

}  // namespace

std::string MonkeyResult::report(std::uint64_t seed) const {
    std::ostringstream out;
    out << "monkey seed " << seed << (ok ? " held" : " failed " + failure) << '\n';
    // A run that held gives just the first line. For a failed one, the seed and the failure are
    // written as # lines around the script, so they can stay in the scenario file.
    if (!ok) {
        out << "--- a scenario that reproduces it (busdrive run FILE.scn) ---\n";
        out << "# monkey seed " << seed << "\n";
        for (const std::string& line : script) out << line << '\n';
        out << "# here: " << failure << '\n';
    }
    return out.str();
}

MonkeyResult runMonkey(const MonkeyOptions& options) {
    return Monkey(options).run();
}

}  // namespace bd::test
