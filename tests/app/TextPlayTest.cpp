// Text play, fed its commands as a person would type them.
#include <gtest/gtest.h>

#include <sstream>

#include "app/TempFolder.h"
#include "app/TextPlay.h"
#include "platform/store/PreferenceStore.h"
#include "tests/app/RunnerScenes.h"

namespace bd::test {
namespace {

// Feeds the whole input to one game and returns what was printed. The end of the input ends play,
// so no quit line is needed, and the result must be 0 even when some commands were wrong. The
// check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
std::string play(const std::string& input, const std::filesystem::path& folder) {
    PlayOptions options;
    options.dataFolder = folder;
    std::istringstream in(input);
    std::ostringstream out;
    EXPECT_EQ(playText(testGame(), options, in, out), 0);
    return out.str();
}

// Where each of the texts first appears, in order; npos for one missing.
std::vector<std::size_t> positions(const std::string& text, const std::vector<std::string>& parts) {
    std::vector<std::size_t> at;
    std::size_t from = 0;
    for (const std::string& p : parts) {
        const std::size_t found = text.find(p, from);
        at.push_back(found);
        // Moves past the match, so the same text listed twice must appear twice: "a", "a" in "aba"
        // gives 0 and 2. A missing text does not move the start, so later ones can still be found.
        if (found != std::string::npos) from = found + p.size();
    }
    return at;
}

TEST(TextPlay, ShowsTheVisibleInterfaceAsATree) {
    TempFolder folder;
    // With no commands at all the first screen is still printed.
    const std::string out = play("", folder.path());
    EXPECT_NE(out.find("== Menu (game time 0 s) ==\n"
                       "Canvas\n"
                       "  MainPanel\n"
                       "    Title: \"Welcome\"\n"
                       "    [PlayButton]\n"
                       "    NameInput: input \"\"\n"),
              std::string::npos)
        << out;
    // The button exists, but its panel is inactive, so it must not be shown.
    EXPECT_EQ(out.find("SecretButton"), std::string::npos) << out;
    EXPECT_EQ(out.find("Music"), std::string::npos) << "no widget in it: " << out;
}

TEST(TextPlay, PrintsTheScreenOnlyWhenItChanged) {
    TempFolder folder;
    const std::string out =
        play("wait 1\ncall Retitle\nexpect text Title Ready\nexpect text Title Welcome\nlook\n",
             folder.path());
    // The wait changes nothing but the time and prints a bare header. Retitle then changes a
    // label, so its header follows at once with the tree below it. That is why two equal headers
    // stand in a row.
    const auto at = positions(out, {
                                       "== Menu (game time 0 s) ==\nCanvas",
                                       // Only time moved: the header alone.
                                       "== Menu (game time 1 s) ==\n== Menu (game time 1 s) ==\n",
                                       "    Title: \"Ready\"",
                                       "ok\n",
                                       "expected text \"Welcome\" on Title, found \"Ready\"\n",
                                       // look prints it all again
                                       "== Menu (game time 1 s) ==\nCanvas",
                                   });
    for (std::size_t i = 0; i < at.size(); ++i) EXPECT_NE(at[i], std::string::npos) << i << out;
}

TEST(TextPlay, PlaysThroughAScene) {
    TempFolder folder;
    // The tap starts the 2 s delay in the controller and the wait just covers it. Game time runs
    // on through the load, so the Level header says 2 s and not 0.
    const std::string out = play("tap PlayButton\nwait 2\n", folder.path());
    EXPECT_NE(out.find("== Level (game time 2 s) =="), std::string::npos) << out;
}

TEST(TextPlay, ErrorsAreShownAndPlayGoesOn) {
    TempFolder folder;
    const std::string out = play(
        "jump\ntap SecretButton\nexpect \"unclosed\nlook again\nquit now\nhelp\nhelp tap\n"
        "help quit\nhelp expect quit\nquit\nwait 5\n",
        folder.path());
    // The texts are in the order of the input. "quit now" is refused and does not end play, or the
    // help texts after it would be missing.
    const auto at = positions(
        out, {"error: unknown command \"jump\"", "error: tap: SecretButton is not visible",
              "error: a quoted word is not closed", "error: look: unexpected \"again\"",
              "error: quit: unexpected \"now\"", "  tap OBJECT\n", "  expect scene NAME\n",
              "tap OBJECT\n  press the button", "quit\n  close the game",
              "expect quit\n  the game asked to quit"});
    for (std::size_t i = 0; i < at.size(); ++i) EXPECT_NE(at[i], std::string::npos) << i << out;
    EXPECT_EQ(out.find("game time 5 s"), std::string::npos) << "nothing runs after quit";
}

TEST(TextPlay, EndsWhenTheGameQuitsAndSavesTheStore) {
    TempFolder folder;
    const std::string out = play("pref int Coins 7\ncall Quit\nwait 5\n", folder.path());
    EXPECT_NE(out.find("The game quit."), std::string::npos) << out;
    EXPECT_EQ(out.find("game time 5 s"), std::string::npos) << out;
    // Opens the file anew after play has ended, so the values come from disk and not from the
    // memory of the game. The script never saves, so finding Coins there shows that closing did
    // it.
    Log log;
    PreferenceStore store(folder.path() / std::string(PreferenceStore::databaseFileName), log);
    EXPECT_EQ(store.getInt("Coins"), 7);
    EXPECT_EQ(store.getInt("destroyed"), 1) << "closed as a person closes the app";
}

TEST(TextPlay, SaysWhenNothingWillBeKept) {
    // The proc file system of Linux lets nobody create a folder in it, so the store has no place
    // to write, whatever rights the test runs with.
    const std::string out = play("look\n", "/proc/busdrive-none");
    EXPECT_NE(out.find("error: Preference store: cannot create the folder"), std::string::npos)
        << out;
    EXPECT_EQ(out.rfind("error: ", 0), 0u) << "the first line says it: " << out;
    EXPECT_NE(out.find("== Menu (game time 0 s) =="), std::string::npos) << "play goes on: " << out;
}

TEST(TextPlay, ARestartShowsTheFirstSceneAgain) {
    TempFolder folder;
    const std::string out = play("tap PlayButton\nwait 2\nrestart\n", folder.path());
    // The first Menu screen comes before the Level header and so cannot match here. Only one
    // printed after the restart counts.
    const auto at = positions(out, {"== Level (game time 2 s) ==", "== Menu (game time 0 s) =="});
    for (std::size_t i = 0; i < at.size(); ++i) EXPECT_NE(at[i], std::string::npos) << i << out;
}

}  // namespace
}  // namespace bd::test
