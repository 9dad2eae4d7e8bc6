#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace bd::test {

// A seeded monkey: plays the whole game as a careless player would, one scenario command at
// a time (taps on the buttons a player can press, typing of any bytes into the fields on
// the screen, waits, drives, trips to the background, restarts and kills), and checks the
// game's invariants after every command. What it did is a scenario: on a failure the report
// carries the seed and the script that replays the run up to the failure.
struct MonkeyOptions {
    std::uint64_t seed = 1;
    int steps = 200;
    // Extra lines run before the monkey's own (a test's way to break an invariant on
    // purpose, to see that the monkey reports it).
    std::vector<std::string> prelude;
};

struct MonkeyResult {
    bool ok = true;
    std::string failure;                 // what broke, at which step
    std::vector<std::string> script;     // the commands run, as a scenario file's lines
    std::set<std::string> scenesSeen;    // every scene that was active after some step
    int stepsRun = 0;
    // How far the play got: the most cash and progress seen, and the levels unlocked.
    int mostCash = 0;
    float mostProgress = 0;
    int levelsUnlocked = 0;

    // The seed, the failure and the scenario that reproduces it, ready to print.
    std::string report(std::uint64_t seed) const;
};

MonkeyResult runMonkey(const MonkeyOptions& options);

}  // namespace bd::test
