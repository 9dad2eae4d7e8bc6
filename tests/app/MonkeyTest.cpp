// The seeded monkey over the whole game. A short run of a few seeds here; a long one is
// run by hand (docs/testing.md):
//   BUSDRIVE_MONKEY_SEED=7 BUSDRIVE_MONKEY_STEPS=20000 busdrive_tests --gtest_filter='Monkey*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "tests/app/Monkey.h"

namespace bd::test {
namespace {

// An unset or empty variable gives the fallback. Other text is read as a decimal number up to its
// first non-digit, so "20x" gives 20, and text with no number in front gives 0, not the fallback.
std::uint64_t fromEnv(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

TEST(Monkey, SeededRunsKeepTheGamesInvariantsInEveryScene) {
    const std::uint64_t firstSeed = fromEnv("BUSDRIVE_MONKEY_SEED", 1);
    const int seeds = static_cast<int>(fromEnv("BUSDRIVE_MONKEY_SEEDS", 4));
    const int steps = static_cast<int>(fromEnv("BUSDRIVE_MONKEY_STEPS", 150));
    std::set<std::string> scenes;
    // With the first seed set to 7 and the count left at 4, this runs seeds 7, 8, 9 and 10.
    for (std::uint64_t seed = firstSeed; seed < firstSeed + seeds; ++seed) {
        const MonkeyResult result = runMonkey({seed, steps, {}});
        EXPECT_TRUE(result.ok) << result.report(seed);
        if (std::getenv("BUSDRIVE_MONKEY_VERBOSE")) {
            std::cout << "# monkey seed " << seed << ", " << result.stepsRun << " steps; most cash "
                      << result.mostCash << ", most progress " << result.mostProgress << ", "
                      << result.levelsUnlocked << " levels unlocked\n";
            for (const std::string& line : result.script) std::cout << line << '\n';
        }
        scenes.insert(result.scenesSeen.begin(), result.scenesSeen.end());
    }
    // Scenes are gathered over all the seeds, since one short run need not reach each of them; a
    // run by hand with fewer than four seeds is not held to this.
    if (seeds >= 4) {
        for (const char* scene : {"Splash", "MainMenu", "CharachterSelection", "GamePlay"})
            EXPECT_TRUE(scenes.count(scene)) << "the monkey never reached " << scene;
    }
}

// The monkey must notice a broken invariant and hand back the script that shows it.
TEST(Monkey, ABrokenInvariantIsReportedWithItsSeedAndScript) {
    struct Case {
        std::vector<std::string> prelude;
        const char* expected;
    };
    // The last case needs the frame between its two writes: the level has to be seen unlocked
    // before locking it can count as a change.
    const Case cases[] = {
        {{"start MainMenu", "frames 1", "pref int TotalCash -5"}, "TotalCash is -5"},
        {{"start MainMenu", "frames 1", "pref int Dimond -2147483648"}, "Dimond is -2147483648"},
        {{"start MainMenu", "frames 1", "pref float LevelProgress 1.5"}, "LevelProgress is 1.5"},
        {{"start MainMenu", "frames 1", "pref int CurrentLevel3 1", "frames 1",
          "pref int CurrentLevel3 0"},
         "CurrentLevel3 was unlocked and is locked again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Zero steps leave the prelude as the only thing that can break an invariant.
        const MonkeyResult result = runMonkey({4, 0, c.prelude});
        ASSERT_FALSE(result.ok);
        EXPECT_NE(result.failure.find(c.expected), std::string::npos) << result.failure;
        const std::string report = result.report(4);
        EXPECT_NE(report.find("monkey seed 4"), std::string::npos) << report;
        // The prelude's last line is the one that breaks the invariant, so a report without it
        // could not reproduce the failure.
        EXPECT_NE(report.find(c.prelude.back()), std::string::npos) << report;
    }
}

}  // namespace
}  // namespace bd::test
