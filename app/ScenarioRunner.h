#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "app/GameSetup.h"

namespace bd {

class Display;
class TraceWriter;

struct ScenarioOptions {
    // Every script runs on this folder; none: each gets a fresh temporary one.
    std::optional<std::filesystem::path> dataDir;
    TraceWriter* trace = nullptr;
    // Only failures and errors are printed: no result line, no echoed warnings.
    bool quiet = false;
    // Shows the runs as they go (`run --window`); none: headless.
    Display* display = nullptr;
};

// Exit codes of a script and of `busdrive run`.
enum ScenarioExit { kScenarioPassed = 0, kScenarioFailed = 1, kScenarioBad = 2 };

// Runs one script as its own session of the app. Every line is parsed before the first
// one runs, so a malformed script runs nothing. Failures and errors go to `out` as
//   FILE:LINE: expected X, found Y (frame F, game time T s)
//   FILE:LINE: MESSAGE
// and warnings and errors of the game's log to `log` unless quiet.
int runScenario(std::string_view script, const std::string& file, const GameSetup& game,
                const ScenarioOptions& options, std::ostream& out, std::ostream& log);

// Reads the file and runs it; a file that cannot be read is a bad script.
int runScenarioFile(const std::filesystem::path& file, const GameSetup& game,
                    const ScenarioOptions& options, std::ostream& out, std::ostream& log);

}  // namespace bd
