// A play session recorded with --record replays headless to the same trace, line by line
// but for the real-time stamps and the name the trace gives the runs.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "app/CommandTable.h"
#include "app/Recorder.h"
#include "app/Session.h"
#include "app/TempFolder.h"
#include "app/TextPlay.h"
#include "app/TraceWriter.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "tests/app/RunnerScenes.h"

namespace bd::test {
namespace {

// Commands a player might type, picked by a seeded source: taps (some on hidden buttons,
// which are refused and not recorded), typing, pointer and driving input, actions, real
// frame steps, the app going away and back, checks that fail, restarts and crashes.
std::string inputStream(unsigned seed, int count) {
    // The standard fixes this generator's sequence, and the plain remainder below adds nothing
    // that varies by library, so a seed gives the same commands everywhere.
    std::mt19937 random(seed);
    // Gives 0 to n - 1; n must be above zero.
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::ostringstream in;
    in << "pref int Coins " << pick(1000) << '\n';
    for (int i = 0; i < count; ++i) {
        // Cases 0 to 12 are named, so the default stands for 13 alone. Some cases write two lines,
        // so the stream can hold more commands than count.
        switch (pick(14)) {
            case 0: in << "frames " << 1 + pick(20) << '\n'; break;
            case 1: in << "wait " << pick(30) / 10.0 << '\n'; break;
            case 2: in << "tap SecretButton\n"; break;
            case 3: in << "call ShowSecret\ntap SecretButton\n"; break;
            // For 42 the line reads type NameInput "A42 b\"c", so both a space and an escaped
            // quote must survive the recording.
            case 4: in << "type NameInput \"A" << pick(100) << " b\\\"c\"\n"; break;
            case 5: in << "pointer " << (pick(2) ? "down" : "up") << '\n'; break;
            case 6: in << "pointer-move " << (pick(21) - 10) / 10.0 << '\n'; break;
            case 7: in << "controls 0." << pick(10) << " 0 -0.5 0 horn\naction lights\n"; break;
            // Steps of 0.01 to 0.09, one to five of them. The operands of << are evaluated left to
            // right, which keeps the order of the two picks fixed.
            case 8: in << "frame-step 0.0" << 1 + pick(9) << " " << 1 + pick(5) << '\n'; break;
            case 9: in << (pick(2) ? "background\n" : "foreground\n"); break;
            case 10: in << "wait-until scene Level within 0.5\n"; break;
            case 11: in << "call Add " << pick(9) << "\ncall Draw\n"; break;
            // Two picks in three call Play; the remaining third is split evenly between restart
            // and kill.
            case 12: in << (pick(3) ? "call Play\n" : (pick(2) ? "restart\n" : "kill\n")); break;
            default: in << "expect field MenuController.count 3\nlook\n"; break;
        }
    }
    return in.str();
}

// The trace without what may differ between play and its replay: the real-time stamp and
// the name of the runs ("play", the file).
std::vector<std::string> comparable(const std::string& trace) {
    // Cuts from the key through the next comma, so {"real":0.5,"a":1} becomes {"a":1}.
    static const std::regex real(R"("real":[^,]*,)");
    // Matches only where the subject directly follows the kind "run"; the subjects of other lines
    // are still compared.
    static const std::regex runName(R"("kind":"run","subject":"[^"]*")");
    std::vector<std::string> lines;
    std::istringstream in(trace);
    for (std::string line; std::getline(in, line);) {
        line = std::regex_replace(line, real, "");
        lines.push_back(std::regex_replace(line, runName, R"("kind":"run")"));
    }
    return lines;
}

// Replays the recording headless on a fresh folder; it must pass and trace the same.
void expectSameTraceOnReplay(const std::filesystem::path& recording, const std::string& played) {
    std::ostringstream replayTrace;
    TraceWriter replayWriter(replayTrace);
    ScenarioOptions replay;
    replay.trace = &replayWriter;
    std::ostringstream out, log;
    // A failed replay does not end the check here, so the line where the traces part is reported
    // too.
    EXPECT_EQ(runScenarioFile(recording, testGame(), replay, out, log), kScenarioPassed)
        << out.str();
    const auto before = comparable(played);
    const auto after = comparable(replayTrace.str());
    // Two nearly empty traces would also be equal; this makes sure there was something to compare.
    EXPECT_GT(before.size(), 20u);
    // The loop below indexes both lists by the length of the first, so unequal lengths must stop
    // here.
    ASSERT_EQ(before.size(), after.size());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i], after[i]) << i;
}

TEST(RecordReplay, ARecordedSessionReplaysToTheSameTrace) {
    for (const unsigned seed : {1u, 7u, 2026u}) {
        SCOPED_TRACE("input seed " + std::to_string(seed));
        // The recording is kept in a folder of its own, apart from the play's data.
        TempFolder playFolder, files;
        const std::filesystem::path recording = files.path() / "session.scn";
        std::ostringstream playTrace;
        TraceWriter playWriter(playTrace);
        PlayOptions options;
        options.dataFolder = playFolder.path();
        options.trace = &playWriter;
        options.record = recording;
        std::istringstream in(inputStream(seed, 80));
        std::ostringstream shown;
        playText(testGame(), options, in, shown);
        // Play names the recording in its output when it cannot write it, and then there is
        // nothing worth replaying.
        ASSERT_EQ(shown.str().find("recording"), std::string::npos) << shown.str();

        expectSameTraceOnReplay(recording, playTrace.str());
    }
}

TEST(RecordReplay, ARecordingThatCannotBeWrittenStopsWithOneErrorAndPlayGoesOn) {
    TempFolder folder;
    PlayOptions options;
    options.dataFolder = folder.path();
    // The parent folder does not exist, so the file cannot be opened.
    options.record = folder.path() / "no such folder" / "session.scn";
    // The 5 is 2 + 3: it is reached only if the call after the first frame still takes effect.
    std::istringstream in("call Add 2\nframes 1\ncall Add 3\nexpect field MenuController.count 5\n");
    std::ostringstream out;
    EXPECT_EQ(playText(testGame(), options, in, out), 0);
    const std::string text = out.str();
    const std::size_t first = text.find("error: cannot write the recording");
    EXPECT_NE(first, std::string::npos) << text;
    // The search starts one past the first error, so it finds only a second one.
    EXPECT_EQ(text.find("error:", first + 1), std::string::npos) << text;
    EXPECT_NE(text.find("ok\n"), std::string::npos) << text;
}

TEST(RecordReplay, TheRecordingStartsFromTheStoreAndTheWorldOfThePlay) {
    TempFolder folder, files;
    {
        // This play is not recorded; it only leaves its values in the folder that the next play
        // opens.
        PlayOptions first;
        first.dataFolder = folder.path();
        std::istringstream in("pref string Name \"Ann \\\"A\\\" Lee\"\npref float Ratio 0.1\n"
                              "zone -05:30\nclock 2026-03-01T08:00:00\n");
        std::ostringstream out;
        playText(testGame(), first, in, out);
    }
    PlayOptions options;
    options.dataFolder = folder.path();
    options.record = files.path() / "r.scn";
    // With no input, whatever the recording holds comes from how the play starts, not from a typed
    // command.
    std::istringstream in("");
    std::ostringstream out;
    playText(testGame(), options, in, out);
    std::ifstream file(options.record);
    std::stringstream text;
    text << file.rdbuf();
    // The leading line break ties each text to the start of a line. The ratio must come back as
    // 0.1, not as the longer decimal of its nearest float, and the name with its quotes escaped
    // again. The seed's value is left open.
    for (const char* line : {"\npref float Ratio 0.1\n", "\npref string Name \"Ann \\\"A\\\" Lee\"\n",
                             "\nstart Menu\n", "\nseed "}) {
        EXPECT_NE(text.str().find(line), std::string::npos) << line << " in\n" << text.str();
    }
}

}  // namespace
}  // namespace bd::test

namespace bd::test {
namespace {

// A host as the window is one: between frames it sets the input the next frame latches,
// queues presses and edits as host events, goes to the background and back, and runs
// frames of uneven real length.
TEST(RecordReplay, AHostsInputReplaysToTheSameTrace) {
    for (const unsigned seed : {3u, 11u}) {
        SCOPED_TRACE("input seed " + std::to_string(seed));
        TempFolder playFolder, files;
        const std::filesystem::path file = files.path() / "window.scn";
        std::ostringstream playTrace;
        TraceWriter playWriter(playTrace);
        {
            // Declared before the session, the recorder and the host outlive it, so the onChange
            // callback never refers to a host already gone. The enclosing block ends the recorder
            // before its file is replayed.
            Recorder recorder(file);
            HostInputRecorder host(recorder);
            Session::Options so;
            so.start.dataFolder = playFolder.path();
            so.trace = &playWriter;
            so.label = "play";
            so.onChange = [&host](const Change& c) { host.heard(c); };
            Session session(testGame(), std::move(so));
            // Called before start, so the recorder meets the app in the state it starts from.
            recorder.begin(session.app());
            session.app().start();
            // A command among the host's input, as a tool beside the window might give.
            parseCommand({"activate", "HiddenPanel"})(session);
            // The command went straight to the session, so it is handed to the recorder by hand;
            // otherwise the replay would lack it.
            recorder.command({"activate", "HiddenPanel"});
            std::mt19937 random(seed);
            const auto pick = [&](int n) {
                return static_cast<int>(random() % static_cast<unsigned>(n));
            };
            bool background = false;
            for (int frame = 0; frame < 400; ++frame) {
                Engine& e = session.engine();
                Input& input = e.input();
                // Picks 8 to 11 do nothing, so about a third of the frames bring no new input.
                switch (pick(12)) {
                    case 0: input.setPointer(pick(2) == 0); break;
                    case 1: input.setPointerPosition(static_cast<float>(pick(1280)), 3.5f); break;
                    case 2: input.setHorizontalAxis(static_cast<float>(pick(3) - 1)); break;
                    case 3: input.setDrive({.throttle = 0.5f, .steer = -0.25f, .horn = pick(2) == 0}); break;
                    case 4: input.pressAction(DriveAction::ToggleLights); break;
                    case 5:
                        e.queueHostEvent([&e] {
                            // Looked up when the event runs, not when it is queued, because the
                            // scene may have no such button by then; the press is then dropped.
                            if (SceneObject* o = e.find("SecretButton")) {
                                o->getComponent<Button>()->press();
                            }
                        });
                        break;
                    case 6:
                        // The number is drawn at queueing time. Drawn inside the event, it would
                        // make the random sequence depend on when the event runs.
                        e.queueHostEvent([&e, n = pick(100)] {
                            if (SceneObject* o = e.find("NameInput")) {
                                o->getComponent<InputField>()->userEdit("Ann " +
                                                                        std::to_string(n));
                            }
                        });
                        break;
                    // Only the flag flips here; the engine is told of it after the frame below.
                    case 7: background = !background; break;
                    default: break;
                }
                // One frame in four on average lasts twice as long as the rest.
                const double step = pick(4) == 0 ? 1.0 / 30 : 1.0 / 60;
                session.app().frameOf(secondsToTicks(step));
                e.queueAppPause(background);
                // Given the same step and background state as the engine, after the frame has run,
                // so that the recording can follow the frames one by one.
                host.afterFrame(e, step, background);
            }
            // Closed before the trace is read below, so whatever closing adds to it is compared as
            // well.
            session.close();
        }
        expectSameTraceOnReplay(file, playTrace.str());
    }
}

}  // namespace
}  // namespace bd::test
