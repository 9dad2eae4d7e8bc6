// The built executable, as a person or CI runs it: arguments, exit codes, its output,
// and text play fed on standard input.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/TempFolder.h"

namespace bd::test {
namespace {

// The code stays -1 when the pipe cannot be opened or the command does not end by a normal exit,
// so no expected exit code can match by accident.
struct Ran {
    int code = -1;
    std::string out;  // standard output and error together
};

// Runs busdrive with these arguments (already quoted for the shell) and this input.
Ran busdrive(const std::string& args, const std::string& input = "") {
    // The folder must outlive the command, which reads its input from there; it is a local, so it
    // lasts until the result is returned.
    TempFolder io;
    const auto inFile = io.path() / "in.txt";
    // The unnamed stream closes at the end of this statement, so the whole input is on disk before
    // the shell opens the file.
    std::ofstream(inFile) << input;
    const std::string command =
        std::string("'") + BUSDRIVE_EXE + "' " + args + " < '" + inFile.string() + "' 2>&1";
    Ran r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    // The output is read to its end before pclose. Closing the pipe earlier would cut the text
    // short and could end the program with SIGPIPE.
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) r.out.append(buf, n);
    const int status = pclose(pipe);
    // WEXITSTATUS has a meaning only after a normal exit, so it is guarded by WIFEXITED.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Googletest builds a new fixture for each test, so every test has its own folder and scripts of
// the same name do not meet.
class Cli : public ::testing::Test {
  protected:
    // Writes a script and returns its path already in single quotes, ready to be joined into the
    // arguments that busdrive() hands to the shell.
    std::string script(const std::string& name, const std::string& text) {
        const auto file = folder.path() / name;
        std::ofstream(file) << text;
        return "'" + file.string() + "'";
    }
    TempFolder folder;
};

TEST_F(Cli, HelpAndVersion) {
    const Ran help = busdrive("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("busdrive run FILE... [--trace OUT.jsonl] [--data-dir DIR] [--quiet]"),
              std::string::npos)
        << help.out;
    // Each way of running lists its own options.
    const Ran runHelp = busdrive("run --help");
    EXPECT_EQ(runHelp.code, 0);
    EXPECT_NE(runHelp.out.find("--quiet"), std::string::npos) << runHelp.out;
    // The blank after the option matters: the usage line holds "--quiet]", which does not match,
    // while an entry in a list of options would.
    EXPECT_EQ(help.out.find("--quiet "), std::string::npos) << "play has no --quiet";
    const Ran version = busdrive("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("busdrive ", 0), 0u) << version.out;
}

TEST_F(Cli, BadArgumentsExitTwo) {
    // A valid script, so that the rows using it are refused for their other options and not for
    // the file.
    const std::string keep = script("keep.scn", "pref int Coins 1\n");
    const std::string data = (folder.path() / "data").string();
    std::filesystem::create_directories(data);
    struct Case {
        std::string args;
        const char* printed;
    } cases[] = {
        {"--frobnicate", "unknown argument \"--frobnicate\""},
        {"run", "run needs at least one FILE"},
        {"run x.scn --trace", "--trace needs a value"},
        {"run x.scn --data-dir a --data-dir b", "--data-dir is given twice"},
        {"run x.scn --data-dir ''", "--data-dir needs a value"},
        {"x.scn", "unknown argument \"x.scn\""},
        {"--quiet", "unknown argument \"--quiet\""},
        {"--fast", "--fast is for run --window"},
        {"run x.scn --fast", "--fast is for run --window"},
        {"run x.scn --mute", "--mute is for a window"},
        {"--text --mute", "--mute is for a window"},
        {"run '" + folder.path().string() + "/missing.scn'", "cannot read the file"},
        // A folder reads as an empty script, which would pass.
        {"run '" + folder.path().string() + "'", "is a folder, not a scenario file"},
        // A store that keeps nothing would make every restart in the script a lie.
        {"run " + keep + " --data-dir /proc/busdrive-none", "preferences are kept in memory only"},
        // The trace is written from scratch: never over a script or the saved preferences.
        {"run " + keep + " --trace " + keep, "would overwrite the scenario file"},
        {"run " + keep + " --data-dir '" + data + "' --trace '" + data + "/prefs.sqlite'",
         "lies in the data folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Ran r = busdrive(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.out.find(c.printed), std::string::npos) << r.out;
    }
    // One row names this script as its own trace. Had the trace been opened before that check, the
    // file would be empty by now, even though the exit code was right.
    std::ifstream kept(folder.path() / "keep.scn");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "pref int Coins 1\n");
}

TEST_F(Cli, RunReportsEachFileAndExitsWithTheWorst) {
    const std::string pass = script("pass.scn", "frames 1\nexpect scene Splash\n");
    const std::string fail = script("fail.scn", "frames 1\nexpect scene GamePlay\n");
    const std::string bad = script("bad.scn", "frames 1\nfly away\n");

    Ran r = busdrive("run " + pass);
    EXPECT_EQ(r.code, 0) << r.out;
    // One frame at 60 a second lasts 1/60 = 0.0167 s, printed as 0.017.
    EXPECT_NE(r.out.find("pass.scn: ok (frame 1, game time 0.017 s)"), std::string::npos) << r.out;
    // Ran collects standard error too, so an empty string means that a passing quiet run prints
    // nothing on either stream.
    EXPECT_EQ(busdrive("run " + pass + " --quiet").out, "");

    r = busdrive("run " + pass + " " + fail + " --quiet");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("fail.scn:2: expected scene GamePlay, found scene Splash (frame 1, game "
                         "time 0.017 s)"),
              std::string::npos)
        << r.out;

    // The malformed file comes first and gives 2, the failing one after it would give 1. The
    // result must be the highest code, not that of the last file.
    r = busdrive("run " + bad + " " + fail + " --quiet");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("bad.scn:2: unknown command \"fly\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("fail.scn:2:"), std::string::npos) << "the other file still ran";
}

TEST_F(Cli, DataDirCarriesStateFromOneFileToTheNext) {
    const std::string dir = "'" + (folder.path() / "data").string() + "'";
    const std::string write = script("write.scn", "pref int Coins 12\n");
    const std::string read = script("read.scn", "expect pref int Coins 12\n");
    // Run before anything is stored, and without a data folder, so the expectation has to fail.
    EXPECT_EQ(busdrive("run " + read + " --quiet").code, 1) << "a fresh folder by default";
    // Files run in the order given: the first stores 12 and the second reads it from the shared
    // folder. The next command is a new process, so it can find the 12 only on disk.
    EXPECT_EQ(busdrive("run " + write + " " + read + " --quiet --data-dir " + dir).code, 0);
    EXPECT_EQ(busdrive("--data-dir " + dir + " run " + read + " --quiet").code, 0)
        << "the options read the same before the command";
}

TEST_F(Cli, TraceWritesJsonLines) {
    const std::string pass = script("pass.scn", "frames 1\npref int Coins 1\n");
    const auto trace = folder.path() / "out.jsonl";
    const Ran r = busdrive("run " + pass + " --quiet --trace '" + trace.string() + "'");
    EXPECT_EQ(r.code, 0) << r.out;
    std::ifstream in(trace);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The script never asks for a scene, yet the start-up scene must appear in the trace.
    EXPECT_NE(text.find(R"("kind":"scene","subject":"Splash")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("kind":"pref-set","subject":"Coins","value":"int 1")"),
              std::string::npos)
        << text;
    // A trace that cannot be opened counts as a bad argument and gives 2, although the script
    // itself would pass.
    EXPECT_EQ(busdrive("run " + pass + " --trace /nonexistent/dir/t.jsonl").code, 2);
}

// Text play with a trace, killed by a signal while it waits for the next command: every
// line written up to then is in the file.
TEST_F(Cli, ATraceKeepsItsLinesWhenPlayIsEndedByASignal) {
    // SIGKILL cannot be caught, so no handler can flush anything at the end. That round passes
    // only if each line has left the process by the time it is written.
    for (const int sig : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(strsignal(sig));
        // The signal number in both names gives each round its own trace and data folder, so a
        // line or preference of an earlier round cannot satisfy a later one.
        const auto trace = folder.path() / ("trace-" + std::to_string(sig) + ".jsonl");
        const std::string data = (folder.path() / ("data-" + std::to_string(sig))).string();
        // Index 0 of a pipe is its read end and index 1 its write end. Commands go through toChild
        // and answers come back through fromChild.
        int toChild[2], fromChild[2];
        ASSERT_EQ(::pipe(toChild), 0);
        ASSERT_EQ(::pipe(fromChild), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::dup2(toChild[0], STDIN_FILENO);
            ::dup2(fromChild[1], STDOUT_FILENO);
            // The duplicates on standard input and output stay open; the four originals are closed
            // so that the child keeps no spare copy, in particular no write end of its own input.
            for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) ::close(fd);
            ::execl(BUSDRIVE_EXE, BUSDRIVE_EXE, "--text", "--data-dir", data.c_str(), "--trace",
                    trace.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        const std::string commands = "wait 1\npref int Coins 4\nexpect pref int Coins 4\n";
        // The write end is kept open until the child has been reaped. Closing it here would give
        // the child an end of input, and it might exit by itself before the signal arrives.
        ASSERT_EQ(::write(toChild[1], commands.data(), commands.size()),
                  static_cast<ssize_t>(commands.size()));
        // The expectation's answer comes once every command before it has run.
        std::string out;
        char buf[4096];
        // The search covers all output so far, because "ok" and its line break may arrive in
        // separate reads.
        while (out.find("ok\n") == std::string::npos) {
            const ssize_t n = ::read(fromChild[0], buf, sizeof buf);
            // Zero means the child closed its output, a negative value an error. Either way the
            // loop ends, and the check after the cleanup reports what had arrived.
            if (n <= 0) break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        ::kill(child, sig);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(toChild[1]);
        ::close(fromChild[0]);
        ASSERT_NE(out.find("ok\n"), std::string::npos) << out;
        // The signal itself must have ended the process; a handler that calls exit would not pass.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;

        std::ifstream in(trace);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        // At least three lines are needed for the run, the scene and the preference; this also
        // guards the access to lines[1].
        ASSERT_GT(lines.size(), 2u);
        EXPECT_NE(lines.front().find(R"("kind":"run","subject":"play","value":"start")"),
                  std::string::npos)
            << lines.front();
        EXPECT_NE(lines[1].find(R"("kind":"scene","subject":"Splash")"), std::string::npos)
            << lines[1];
        // The expectation that ran after the preference was set adds no line, so the newest line,
        // the one most easily lost, is the one checked.
        EXPECT_NE(lines.back().find(R"("kind":"pref-set","subject":"Coins","value":"int 4")"),
                  std::string::npos)
            << lines.back();
    }
}

TEST_F(Cli, TextPlayReadsCommandsFromStandardInput) {
    const std::string dir = "--data-dir '" + (folder.path() / "data").string() + "'";
    Ran r = busdrive(dir, "look\nexpect scene Splash\npref int Coins 4\nwait 1\nbogus\nquit\n");
    // A mistyped command in text play is reported and play goes on to a normal exit with 0, while
    // the same mistake in a script file makes the run exit with 2.
    EXPECT_EQ(r.code, 0) << r.out;
    for (const char* part : {"== Splash (game time 0 s) ==", "ok\n", "game time 1 s",
                             "error: unknown command \"bogus\""}) {
        EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
    }
    // The next play on the same folder sees what the last one stored.
    r = busdrive(dir, "expect pref int Coins 4\n");
    EXPECT_NE(r.out.find("ok\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace bd::test
