#include "app/Cli.h"

#include <sys/stat.h>
#include <unistd.h>

#include <CLI/CLI.hpp>

#include <cctype>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/ScenarioRunner.h"
#include "app/TextPlay.h"
#include "app/TraceWriter.h"
#include "app/WindowPlay.h"
#include "platform/store/PreferenceStore.h"

namespace bd {

namespace {
constexpr const char* kUsage =
    "usage: busdrive [--data-dir DIR] [--trace OUT.jsonl] [--record FILE.scn]\n"
    "                [--text | --window [WxH] | --fullscreen] [--mute]\n"
    "       busdrive run FILE... [--trace OUT.jsonl] [--data-dir DIR] [--quiet]\n"
    "                [--window [WxH] [--fast] [--mute]]\n"
    "       busdrive --help | --version\n";

constexpr const char* kAbout =
    "busdrive, a bus-driving game.\n"
    "\n"
    "With no command it opens the game's window where there is a display and plays in\n"
    "real time. Without a display, with --text, or with commands piped in, it starts text\n"
    "play: the screen is printed as text and you type commands (help lists them); time\n"
    "moves only when a command moves it.";

constexpr const char* kFooter =
    "Exit codes: 0 all expectations held, 1 one failed, 2 bad arguments or a bad script.\n"
    "docs/play.md, docs/window.md and docs/scenarios.md say more.";

// CLI11's layout with our usage lines first, in place of its generated one: they show
// which options go with which way of running.
class HelpFormatter : public CLI::Formatter {
  public:
    HelpFormatter() { column_width(21); }
    std::string make_usage(const CLI::App* app, std::string) const override {
        return std::string(kUsage) + "\n" + app->get_description() + "\n";
    }
    std::string make_description(const CLI::App*) const override { return {}; }
    // "--trace OUT.jsonl", not "--trace OUT.jsonl ...": a repeat is refused, not collected.
    std::string make_option_opts(const CLI::Option* opt) const override {
        if (!opt->nonpositional()) return "...";
        return opt->get_type_size() == 0 ? "" : " " + opt->get_type_name();
    }
};

struct Parsed {
    bool run = false;
    std::vector<std::string> files;
    std::optional<std::string> dataDir;
    std::optional<std::string> trace;
    std::optional<std::string> record;
    bool quiet = false;
    bool text = false;
    bool window = false;
    bool fullscreen = false;
    WindowSettings windowSettings;
};

// `--window` takes a size only when one follows ("--window 800x600"), so that
// "run --window FILE" keeps FILE a scenario. The size is taken out here, before the rest
// is parsed; a word that starts like a number but is no size is an error.
std::string takeWindowSize(std::vector<std::string>& args, Parsed& parsed) {
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] != "--window") continue;
        const std::string& next = args[i + 1];
        if (const auto size = parseWindowSize(next)) {
            parsed.windowSettings.width = size->width;
            parsed.windowSettings.height = size->height;
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        } else if (!next.empty() && std::isdigit(static_cast<unsigned char>(next[0]))) {
            return "--window needs a size WIDTHxHEIGHT with sides from 1 to 16384, not \"" +
                   next + "\"";
        }
    }
    return {};
}

// The text of a CLI11 parse error in this program's words ("--trace needs a value").
std::string parseErrorText(const CLI::ParseError& e) {
    const std::string what = e.what();
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) != nullptr ||
        dynamic_cast<const CLI::ValidationError*>(&e) != nullptr) {
        // "--trace: 1 required TEXT missing" names the option first.
        return what.substr(0, what.find(':')) + " needs a value";
    }
    return what;
}

// At most one value each; CLI11 collects them all so that a repeat can be named.
std::string takeOne(const std::vector<std::string>& values, const char* name,
                    std::optional<std::string>& into) {
    if (values.size() > 1) return std::string(name) + " is given twice";
    if (!values.empty()) into = values.front();
    return {};
}

// Fills `parsed`; returns an error text for bad arguments, or sets `shown` when --help or
// --version printed something instead.
std::string parseArgs(std::vector<std::string> args, const std::string& version, Parsed& parsed,
                      std::ostream& out, bool& shown) {
    if (std::string e = takeWindowSize(args, parsed); !e.empty()) return e;
    CLI::App app(kAbout, "busdrive");
    app.formatter(std::make_shared<HelpFormatter>());
    app.footer(kFooter);
    app.allow_extras();
    app.set_version_flag("--version", "busdrive " + version, "the version");
    app.set_help_flag("-h,--help", "this text");
    const auto notEmpty = [](const std::string& v) { return v.empty() ? "empty" : ""; };
    std::vector<std::string> dataDirs;
    std::vector<std::string> traces;
    std::vector<std::string> records;
    app.add_option("--data-dir", dataDirs,
                   "keep the saved state in DIR (play: instead of the user's data\n"
                   "folder; run: instead of a fresh temporary folder per file)")
        ->type_name("DIR")
        ->allow_extra_args(false)
        ->check(notEmpty);
    app.add_option("--trace", traces, "write every observable change as one JSON object a line")
        ->type_name("OUT.jsonl")
        ->allow_extra_args(false)
        ->check(notEmpty);
    app.add_flag("--text", parsed.text, "text play even where a window could open");
    app.add_flag("--window", parsed.window,
                 "play in a window of W by H pixels (default 1280x720); with run:\n"
                 "show the scenarios in a window, frame by frame");
    app.add_flag("--fullscreen", parsed.fullscreen, "play in a window filling the screen");
    app.add_flag("--fast", parsed.windowSettings.fast,
                 "with run --window: every frame as fast as the window draws and\n"
                 "unheard, not at the real speed it stands for");
    app.add_flag("--mute", parsed.windowSettings.mute,
                 "in a window: no sound (as BUSDRIVE_MUTE=1); with run --window a\n"
                 "script's frames then run as fast as the window draws");

    app.add_option("--record", records, "play: write the session as a scenario that replays it")
        ->type_name("FILE.scn")
        ->allow_extra_args(false)
        ->check(notEmpty);

    CLI::App* run = app.add_subcommand("run", "run scenario files, each as its own run of the app");
    run->fallthrough();  // --data-dir and --trace read the same after "run"
    run->allow_extras();
    run->formatter(app.get_formatter());
    run->add_option("FILE", parsed.files, "scenario files")->type_name("FILE");
    run->add_flag("--quiet", parsed.quiet, "print only failures and errors");

    std::vector<const char*> argv{"busdrive"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        shown = true;
        return {};
    } catch (const CLI::CallForVersion&) {
        out << "busdrive " << version << '\n';
        shown = true;
        return {};
    } catch (const CLI::ParseError& e) {
        return parseErrorText(e);
    }
    if (const std::vector<std::string> extra = app.remaining(true); !extra.empty()) {
        return "unknown argument \"" + extra.front() + "\"";
    }
    parsed.run = run->parsed();
    if (std::string e = takeOne(dataDirs, "--data-dir", parsed.dataDir); !e.empty()) return e;
    if (std::string e = takeOne(traces, "--trace", parsed.trace); !e.empty()) return e;
    if (std::string e = takeOne(records, "--record", parsed.record); !e.empty()) return e;
    if (parsed.run && parsed.record) return "--record is for play, not for run";
    if (parsed.run && parsed.files.empty()) return "run needs at least one FILE";
    if (parsed.run && (parsed.text || parsed.fullscreen))
        return std::string(parsed.text ? "--text" : "--fullscreen") + " is for play, not run";
    if (parsed.text && (parsed.window || parsed.fullscreen))
        return "--text and a window cannot go together";
    if (parsed.windowSettings.fast && !(parsed.run && parsed.window))
        return "--fast is for run --window";
    if (parsed.windowSettings.mute && (parsed.text || (parsed.run && !parsed.window)))
        return "--mute is for a window";
    if (muteFromEnvironment()) parsed.windowSettings.mute = true;
    if (parsed.fullscreen) parsed.window = parsed.windowSettings.fullscreen = true;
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
// A window where one can open, unless text play is asked for or commands are fed in on
// standard input (from a pipe or a file: a program or a test is the player then).
bool wantsWindow(const Parsed& parsed, std::istream& in) {
    if (parsed.text || !windowPlayBuilt()) return false;
    if (parsed.window) return true;
    if (&in != &std::cin || !displayPresent()) return false;
    struct stat st {};
    if (fstat(STDIN_FILENO, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISREG(st.st_mode)))
        return false;
    return true;
}

// Window play; false when no window could open, after saying why (text play follows).
bool playInWindow(const GameSetup& game, const Parsed& parsed, const std::filesystem::path& folder,
                  TraceWriter* trace, std::ostream& err) {
    WindowPlayOptions options;
    options.dataFolder = folder;
    options.trace = trace;
    options.window = parsed.windowSettings;
    if (parsed.record) options.record = *parsed.record;
    options.log = &err;
    std::string problem;
    if (playWindow(game, options, problem)) return true;
    err << "busdrive: " << problem << "; playing in text instead\n";
    return false;
}
}  // namespace

int runCli(const std::vector<std::string>& args, const GameSetup& game, const std::string& version,
           std::istream& in, std::ostream& out, std::ostream& err) {
    Parsed parsed;
    bool shown = false;
    if (const std::string error = parseArgs(args, version, parsed, out, shown); !error.empty()) {
        err << "busdrive: " << error << '\n' << kUsage;
        return kScenarioBad;
    }
    if (shown) return 0;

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
        std::unique_ptr<Display> display;
        if (parsed.window) {
            std::string problem;
            // Clips are the same for every run: they are kept in the player's folder.
            const std::filesystem::path sounds =
                parsed.dataDir ? std::filesystem::path(*parsed.dataDir)
                               : PreferenceStore::defaultDataFolder();
            display = openWatchWindow(parsed.windowSettings, sounds, problem);
            if (!display) {
                err << "busdrive: " << problem << '\n';
                return kScenarioBad;
            }
            options.display = display.get();
        }
        if (parsed.dataDir) options.dataDir = *parsed.dataDir;
        options.trace = trace.get();
        options.quiet = parsed.quiet;
        // Every file runs, so one failure does not hide the state of the others; the exit
        // code is the worst of them.
        for (const std::string& file : parsed.files) {
            code = std::max(code, runScenarioFile(file, game, options, out, err));
        }
    } else if (wantsWindow(parsed, in) &&
               playInWindow(game, parsed, dataFolder, trace.get(), err)) {
        code = kScenarioPassed;
    } else {
        PlayOptions options;
        options.dataFolder = dataFolder;
        options.trace = trace.get();
        options.prompt = &in == &std::cin && isatty(STDIN_FILENO);
        if (parsed.record) options.record = *parsed.record;
        code = playText(game, options, in, out);
    }
    if (trace && (traceFile.flush(), !traceFile)) {
        err << "busdrive: writing the trace " << *parsed.trace << " failed\n";
        code = std::max(code, static_cast<int>(kScenarioBad));
    }
    return code;
}

}  // namespace bd
