/*
 * Runs a script as one session of the app and turns the result into an exit code. The text is
 * first parsed whole into numbered steps, which also gathers the questions the run's record must
 * answer. Only then is a session built on the given or a temporary data folder, and the steps run
 * in order until one goes wrong. A script error outranks a failed expectation, and scene values
 * left unused at the end make the script bad.
 */
#include "app/ScenarioRunner.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "app/CommandTable.h"
#include "app/ScreenText.h"
#include "app/ScriptError.h"
#include "app/Session.h"
#include "app/TempFolder.h"
#include "app/Words.h"

namespace bd {

namespace {
// Blank lines leave no entry, so the position in the vector cannot tell the line; the number is
// kept beside the step.
struct ParsedLine {
    int number = 0;
    Step step;
};

std::string atLine(const std::string& file, int line) {
    return file + ":" + std::to_string(line);
}

// Frame 120 at 2.5 s gives " (frame 120, game time 2.5 s)", with the leading space that lets it
// follow a message directly.
std::string when(App& app) {
    const Clock& c = app.engine().clock();
    return " (frame " + std::to_string(c.frame()) + ", game time " + formatSeconds(c.time()) +
           " s)";
}

// Parses every line; the first bad one is reported and nothing is returned.
std::optional<std::vector<ParsedLine>> parseAll(std::string_view script, const std::string& file,
                                                RecordQuestions& questions, std::ostream& out) {
    // Has to live through the whole loop: the command parsers find the questions through it, and
    // the session's record is given what they gathered.
    const RecordQuestions::Gather gather(questions);
    std::vector<ParsedLine> lines;
    std::size_t start = 0;
    // The <= visits the last line even without a newline: for "a\nb" (size 3) start goes 0, 2, 4.
    // find gives npos on "b", which min cuts to 3, and 4 ends the loop.
    for (int number = 1; start <= script.size(); ++number) {
        const std::size_t end = std::min(script.find('\n', start), script.size());
        const std::string_view text = script.substr(start, end - start);
        start = end + 1;
        const SplitLine split = splitWords(text);
        const std::string where = atLine(file, number);
        if (!split.error.empty()) {
            out << where << ": " << split.error << '\n';
            return std::nullopt;
        }
        // Skipped lines still count, so the numbers in messages match the file.
        if (split.words.empty()) continue;
        try {
            lines.push_back({number, parseCommand(split.words, where)});
        } catch (const ScriptError& e) {
            out << where << ": " << e.what() << '\n';
            return std::nullopt;
        }
    }
    return lines;
}

int runLines(const std::vector<ParsedLine>& lines, const std::string& file, Session& session,
             std::ostream& out) {
    for (const ParsedLine& line : lines) {
        const std::string where = atLine(file, line.number);
        std::optional<Failure> failure;
        try {
            // ScriptError is itself a std::exception, so its handler has to come first; the other
            // way round a script mistake would end as a failure (1) instead of a bad script (2).
            failure = line.step(session);
        } catch (const ScriptError& e) {
            out << where << ": " << e.what() << '\n';
            return kScenarioBad;
        } catch (const std::exception& e) {
            // Something below the script raised: the game failed, the script did not.
            failure =
                Failure{"the step to complete", "it raised \"" + std::string(e.what()) + "\""};
        }
        session.app().noteQuit();
        // Scene values are applied from a hook while a step creates behaviours, so their errors
        // are collected and looked at after each step. They are checked before the failure because
        // a wrong value may be what caused it. Only the first is printed.
        if (const auto errors = session.sceneValues().takeErrors(); !errors.empty()) {
            out << errors.front() << '\n';
            return kScenarioBad;
        }
        if (failure) {
            out << where << ": expected " << failure->expected << ", found " << failure->found
                << when(session.app()) << '\n';
            return kScenarioFailed;
        }
    }
    // Reached only when all steps passed: after an early stop, a missing behaviour would say
    // nothing about the script.
    for (const SceneValues::Value* v : session.sceneValues().unapplied()) {
        out << v->where << ": set " << v->ref.text() << " was never applied: no " << v->ref.type
            << (v->ref.object.empty() ? "" : " on " + v->ref.object) << " was created after it\n";
        return kScenarioBad;
    }
    return kScenarioPassed;
}
}  // namespace

int runScenario(std::string_view script, const std::string& file, const GameSetup& game,
                const ScenarioOptions& options, std::ostream& out, std::ostream& log) {
    auto questions = std::make_shared<RecordQuestions>();
    const auto lines = parseAll(script, file, *questions, out);
    if (!lines) return kScenarioBad;

    // Declared outside the session's block, so the folder object is destroyed after the session
    // that works in it.
    std::optional<TempFolder> temp;
    Session::Options so;
    if (options.dataDir) {
        so.start.dataFolder = *options.dataDir;
    } else {
        temp.emplace();
        if (temp->path().empty()) {
            out << file << ": cannot make a temporary data folder\n";
            return kScenarioBad;
        }
        so.start.dataFolder = temp->path();
    }
    so.trace = options.trace;
    so.display = options.display;
    so.label = file;
    // Parsing is over here, so the set no longer changes; the session shares it as const.
    so.questions = std::move(questions);
    if (!options.quiet) {
        // Holds references to log and file, which is fine because the session ends before this
        // function returns.
        so.onChange = [&log, &file](const Change& c) {
            if (c.kind == "log" && c.subject != "info") {
                log << file << ": [" << c.subject << "] " << c.value << '\n';
            }
        };
    }
    int code = kScenarioPassed;
    std::string summary;
    {
        Session session(game, std::move(so));
        // A run whose preferences live in memory only cannot show what a restart keeps.
        if (const std::string problem = session.app().storeProblem(); !problem.empty()) {
            out << file << ": " << problem << '\n';
            return kScenarioBad;
        }
        code = runLines(*lines, file, session, out);
        // Read while the session is still open, since the result line is printed only after the
        // block has ended it.
        summary = when(session.app());
        session.close();
    }
    if (code == kScenarioPassed && !options.quiet) out << file << ": ok" << summary << '\n';
    return code;
}

int runScenarioFile(const std::filesystem::path& file, const GameSetup& game,
                    const ScenarioOptions& options, std::ostream& out, std::ostream& log) {
    // A folder opens as a stream that reads as empty, which would pass as a script that
    // expects nothing.
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be examined counts as no folder and
    // is left to the open below to report.
    if (std::filesystem::is_directory(file, ec)) {
        out << file.string() << ": is a folder, not a scenario file\n";
        return kScenarioBad;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out << file.string() << ": cannot read the file\n";
        return kScenarioBad;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        out << file.string() << ": cannot read the file\n";
        return kScenarioBad;
    }
    return runScenario(text.str(), file.string(), game, options, out, log);
}

}  // namespace bd
