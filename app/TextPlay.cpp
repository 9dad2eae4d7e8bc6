/*
 * Runs the game from typed lines and prints what each one changed. playText splits a line into
 * words and hands them to a Player, which first tries its own small command table and otherwise
 * parses a scenario command and runs it against its Session. After a scenario command the Player
 * records it if a recording is on, starts the app again if needed, prints collected errors and
 * compares the screen with the one shown before. Script errors and exceptions from the game become
 * printed lines, so play continues after them.
 */
#include "app/TextPlay.h"

#include <memory>
#include <random>
#include <string>

#include "app/CommandTable.h"
#include "app/Recorder.h"
#include "app/ScreenText.h"
#include "app/ScriptError.h"
#include "app/Session.h"
#include "app/Words.h"

namespace bd {

RunStart playerStart(const std::filesystem::path& folder) {
    RunStart start;
    start.dataFolder = folder;
    const SystemLocalClock system;
    // Whole seconds, as `clock` writes them, so that a recording replays the same instant.
    start.utcTicks = system.utcNowTicks();
    // Drops the part below a second: with 10 ticks to the second, 127 would become 120. The zone
    // offset is looked up afterwards so that it belongs to the shortened instant.
    start.utcTicks -= start.utcTicks % calendar::kTicksPerSecond;
    start.offsetTicks = system.offsetTicksAt(start.utcTicks);
    start.seed = std::random_device{}();
    return start;
}

namespace {

// Text play's own commands, beside the scenario commands.
const CommandTable& playCommands() {
    static const CommandTable table = [] {
        CommandTable t;
        // Carried out by the player itself, so they have no parser.
        t.add({"look", "look", "print the whole screen", {}});
        t.add({"help", "help [COMMAND], help expect KIND", "list the commands, or show one", {}});
        t.add({"quit", "quit", "close the game as a person would and stop", {}});
        return t;
    }();
    return table;
}

// `help expect KIND` is an expectation; `help NAME` a command, text play's own first.
void printHelp(std::ostream& out, const std::vector<std::string>& words) {
    // `help expect text` uses three words and searches the expectations; `help expect` has only
    // two and looks up "expect" as a command. Words beyond the used ones go to Args for the check
    // that nothing is left over, so words.back() below is the name asked for.
    const bool expectation = words.size() >= 3 && words[1] == "expect";
    const std::size_t used = expectation ? 3 : std::min<std::size_t>(words.size(), 2);
    Args(playCommands().find("help")->usage,
         std::vector<std::string>(words.begin() + static_cast<std::ptrdiff_t>(used), words.end()))
        .end();
    if (words.size() > 1) {
        const std::string& name = words.back();
        const auto tables = expectation
                                ? std::vector<const CommandTable*>{&expectations()}
                                : std::vector<const CommandTable*>{&playCommands(), &commands()};
        for (const CommandTable* table : tables) {
            if (const CommandSpec* spec = table->find(name)) {
                out << spec->usage << "\n  " << spec->summary << '\n';
                return;
            }
        }
        out << (expectation ? "no expectation \"" : "no command \"") << name << "\"\n";
        return;
    }
    out << "Commands (help COMMAND for one, help expect KIND for an expectation):\n";
    for (const CommandSpec& c : playCommands().all()) out << "  " << c.usage << '\n';
    for (const CommandSpec& c : commands().all()) out << "  " << c.usage << '\n';
    out << "Expectations (expect KIND ...):\n";
    for (const CommandSpec& c : expectations().all()) out << "  " << c.usage << '\n';
}

class Player {
  public:
    Player(const GameSetup& game, const PlayOptions& options, std::ostream& out)
        : session_(game, sessionOptions(options)), out_(out) {
        if (!options.record.empty()) recorder_ = std::make_unique<Recorder>(options.record);
    }

    // The game plays on, as it would on a phone; the player hears why changes are not kept,
    // first thing, and again whenever that changes.
    void reportStoreProblem() {
        const std::string problem = session_.app().storeProblem();
        if (problem != shownProblem_ && !problem.empty()) out_ << "error: " << problem << '\n';
        shownProblem_ = problem;
    }

    // The order matters: a storage problem is printed before anything else, and the recorder
    // begins before the app starts, so it sees the state the run starts from.
    void begin() {
        reportStoreProblem();
        out_ << "busdrive text play. Type help for the commands, quit to stop.\n";
        if (recorder_) {
            recorder_->begin(session_.app());
            reportRecording();
        }
        session_.app().start();
        show(true);
    }

    // False when play is over.
    bool command(const std::vector<std::string>& words) {
        try {
            // Own commands win over scenario commands of the same name and return early, so they
            // are neither recorded nor followed by the steps below. The words must not be empty;
            // playText skips blank lines.
            if (const CommandSpec* own = playCommands().find(words.front())) {
                return playCommand(*own, words);
            }
        } catch (const ScriptError& e) {
            out_ << "error: " << e.what() << '\n';
            return true;
        }
        const std::string& name = words.front();
        try {
            // Both are read before the step runs, because record works out from them how many
            // frames passed and whether a new run began.
            const long long before = session_.engine().clock().frame();
            const int run = session_.runNumber();
            const std::optional<Failure> failure = parseCommand(words)(session_);
            // Reached only when the step did not throw, so a command that ended in an error is
            // left out of the recording. One that returned a failure still gets here.
            record(words, before, run);
            if (failure) {
                out_ << "expected " << failure->expected << ", found " << failure->found << '\n';
            } else if (name == "expect") {
                out_ << "ok\n";
            }
        } catch (const ScriptError& e) {
            out_ << "error: " << e.what() << '\n';
        } catch (const std::exception& e) {
            out_ << "error: the game raised \"" << e.what() << "\"\n";
        }
        // A restart or kill begins a run that has not shown its first scene yet.
        session_.app().start();
        for (const std::string& e : session_.sceneValues().takeErrors()) {
            out_ << "error: " << e << '\n';
        }
        session_.app().noteQuit();
        reportStoreProblem();
        show(false);
        // Asked last, so the errors and the final screen are printed before play ends.
        if (session_.engine().application().quitRequested()) {
            out_ << "The game quit.\n";
            return false;
        }
        return true;
    }

    void end() { session_.close(); }

  private:
    bool playCommand(const CommandSpec& spec, const std::vector<std::string>& words) {
        if (spec.name == "help") {
            printHelp(out_, words);
            return true;
        }
        // Apart from help, these commands take no words of their own. Once quit is handled, only
        // look remains, which prints the screen even if it is unchanged.
        Args(spec.usage, std::vector<std::string>(words.begin() + 1, words.end())).end();
        if (spec.name == "quit") return false;
        show(true);
        return true;
    }

  private:
    // What the command did, as the replay must do it: a check changes nothing and is left
    // out; a wait-until becomes the frames it ran, so that one that failed here does not
    // stop the replay.
    void record(const std::vector<std::string>& words, long long framesBefore, int runBefore) {
        if (!recorder_ || !recorder_->recording()) return;
        const std::string& name = words.front();
        if (name == "expect") return;
        if (name == "wait-until") {
            // If the frame was 120 before and is 150 now, `frames 30` is written; a wait that was
            // already satisfied ran 0 frames and writes nothing.
            const long long ran = session_.engine().clock().frame() - framesBefore;
            if (ran > 0) recorder_->command({"frames", std::to_string(ran)});
        } else {
            recorder_->command(words);
        }
        // The new run is reported after the command that caused it, which keeps the recording in
        // the order of events.
        if (session_.runNumber() != runBefore) recorder_->runBegan(session_.app());
        reportRecording();
    }

    // One line when the recording stops; play goes on.
    void reportRecording() {
        if (!recorder_ || recorder_->recording() || reported_) return;
        reported_ = true;
        out_ << "error: " << recorder_->error() << '\n';
    }

    static Session::Options sessionOptions(const PlayOptions& options) {
        Session::Options so;
        so.start = playerStart(options.dataFolder);
        so.trace = options.trace;
        so.label = "play";
        return so;
    }

    void show(bool always) {
        const ScreenText now = readScreen(session_.engine());
        // A different scene or body prints the full screen, and a difference in game time alone
        // just the header. With neither, nothing is printed.
        const bool changed = now.scene != last_.scene || now.body != last_.body;
        if (always || changed) {
            out_ << now.full();
        } else if (now.gameTime != last_.gameTime) {
            out_ << now.header();
        }
        last_ = now;
    }

    Session session_;
    std::ostream& out_;
    ScreenText last_;
    std::string shownProblem_;
    std::unique_ptr<Recorder> recorder_;
    bool reported_ = false;
};
}  // namespace

int playText(const GameSetup& game, const PlayOptions& options, std::istream& in,
             std::ostream& out) {
    Player player(game, options, out);
    player.begin();
    std::string line;
    while (true) {
        if (options.prompt) out << "> " << std::flush;
        if (!std::getline(in, line)) break;
        const SplitLine split = splitWords(line);
        if (!split.error.empty()) {
            out << "error: " << split.error << '\n';
            // A line that cannot be split is reported and dropped without reaching the player, so
            // the game does not move.
            continue;
        }
        if (split.words.empty()) continue;
        if (!player.command(split.words)) break;
    }
    // Both ways out of the loop, the end of the input and a command that ends play, come through
    // here, so the session is closed in either case.
    player.end();
    return 0;
}

}  // namespace bd
