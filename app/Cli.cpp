#include "app/Cli.h"

#include <unistd.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/ScenarioRunner.h"
#include "app/TextPlay.h"
#include "app/TraceWriter.h"
#include "platform/store/PreferenceStore.h"

namespace bd {

namespace {
constexpr const char* kUsage =
    "usage: busdrive [--data-dir DIR] [--trace OUT.jsonl]\n"
    "       busdrive run FILE... [--trace OUT.jsonl] [--data-dir DIR] [--quiet]\n"
    "       busdrive --help | --version\n";

constexpr const char* kHelp =
    "busdrive, a bus-driving game.\n"
    "\n"
    "With no command it starts text play: the screen is printed as text and you type\n"
    "commands (help lists them). Time moves only when a command moves it.\n"
    "\n"
    "  run FILE...        run scenario files, each as its own run of the app\n"
    "  --data-dir DIR     keep the saved state in DIR (play: instead of the user's data\n"
    "                     folder; run: instead of a fresh temporary folder per file)\n"
    "  --trace OUT.jsonl  write every observable change as one JSON object a line\n"
    "  --quiet            run: print only failures and errors\n"
    "  --help, --version  this text, the version\n"
    "\n"
    "Exit codes: 0 all expectations held, 1 one failed, 2 bad arguments or a bad script.\n"
    "docs/play.md and docs/scenarios.md say more.\n";

struct Parsed {
    bool run = false;
    std::vector<std::string> files;
    std::optional<std::string> dataDir;
    std::optional<std::string> trace;
    bool quiet = false;
};

// Fills `parsed`; returns an error text for bad arguments.
std::string parseArgs(const std::vector<std::string>& args, Parsed& parsed) {
    std::size_t i = 0;
    if (!args.empty() && args[0] == "run") {
        parsed.run = true;
        ++i;
    }
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::optional<std::string>& into) -> std::string {
            if (into) return a + " is given twice";
            if (i + 1 >= args.size() || args[i + 1].empty()) return a + " needs a value";
            into = args[++i];
            return {};
        };
        std::string error;
        if (a == "--data-dir") {
            error = value(parsed.dataDir);
        } else if (a == "--trace") {
            error = value(parsed.trace);
        } else if (a == "--quiet" && parsed.run) {
            parsed.quiet = true;
        } else if (parsed.run && !a.empty() && a[0] != '-') {
            parsed.files.push_back(a);
        } else {
            error = "unknown argument \"" + a + "\"";
        }
        if (!error.empty()) return error;
    }
    if (parsed.run && parsed.files.empty()) return "run needs at least one FILE";
    return {};
}

// The trace is opened for writing from scratch, so it must not be a file the run needs:
// a script it is about to read, or anything in the data folder (the preferences).
std::string traceClash(const std::filesystem::path& trace, const std::vector<std::string>& files,
                       const std::filesystem::path& dataFolder) {
    std::error_code ec;
    for (const std::string& file : files) {
        if (std::filesystem::equivalent(trace, file, ec)) {
            return "--trace " + trace.string() + " would overwrite the scenario file " + file;
        }
    }
    const std::filesystem::path parent =
        trace.has_parent_path() ? trace.parent_path() : std::filesystem::path(".");
    if (!dataFolder.empty() && std::filesystem::equivalent(parent, dataFolder, ec)) {
        return "--trace " + trace.string() + " lies in the data folder " + dataFolder.string();
    }
    return {};
}
}  // namespace

int runCli(const std::vector<std::string>& args, const GameSetup& game, const std::string& version,
           std::istream& in, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage << '\n' << kHelp;
        return 0;
    }
    if (args.size() == 1 && args[0] == "--version") {
        out << "busdrive " << version << '\n';
        return 0;
    }
    Parsed parsed;
    if (const std::string error = parseArgs(args, parsed); !error.empty()) {
        err << "busdrive: " << error << '\n' << kUsage;
        return kScenarioBad;
    }

    const std::filesystem::path dataFolder =
        parsed.dataDir
            ? std::filesystem::path(*parsed.dataDir)
            : (parsed.run ? std::filesystem::path() : PreferenceStore::defaultDataFolder());
    std::ofstream traceFile;
    std::unique_ptr<TraceWriter> trace;
    if (parsed.trace) {
        const std::string clash = traceClash(*parsed.trace, parsed.files, dataFolder);
        if (!clash.empty()) {
            err << "busdrive: " << clash << '\n';
            return kScenarioBad;
        }
        traceFile.open(*parsed.trace, std::ios::trunc);
        if (!traceFile) {
            err << "busdrive: cannot write the trace " << *parsed.trace << '\n';
            return kScenarioBad;
        }
        trace = std::make_unique<TraceWriter>(traceFile);
    }

    int code = kScenarioPassed;
    if (parsed.run) {
        ScenarioOptions options;
        if (parsed.dataDir) options.dataDir = *parsed.dataDir;
        options.trace = trace.get();
        options.quiet = parsed.quiet;
        // Every file runs, so one failure does not hide the state of the others; the exit
        // code is the worst of them.
        for (const std::string& file : parsed.files) {
            code = std::max(code, runScenarioFile(file, game, options, out, err));
        }
    } else {
        PlayOptions options;
        options.dataFolder = dataFolder;
        options.trace = trace.get();
        options.prompt = &in == &std::cin && isatty(STDIN_FILENO);
        code = playText(game, options, in, out);
    }
    if (trace && (traceFile.flush(), !traceFile)) {
        err << "busdrive: writing the trace " << *parsed.trace << " failed\n";
        code = std::max(code, static_cast<int>(kScenarioBad));
    }
    return code;
}

}  // namespace bd
