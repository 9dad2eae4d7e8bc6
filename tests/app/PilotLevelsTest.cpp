#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSetup.h"
#include "app/ScenarioRunner.h"

namespace bd::test {
namespace {

// Every level played as a player plays it on the keys: chosen in the menu with its weather,
// the bus taken at the bay (or, at a drop-off level, the saved bus the intro seats the
// driver in), piloted through the world and the traffic to the stop, the door opened and,
// once the passengers are through, closed, and the complete panel up.
struct LevelCase {
    bool city;
    int level;
    int weather;  // 0 sunny day, 1 night, 2 rain, 3 snow
};

// A fault of the world, the handling or the traffic that keeps the pilot from the stop, not
// fixed yet: the case runs and, while it still fails, is skipped with the fault's words.
struct KnownFault {
    bool city;
    int level;
    const char* fault;
};

// None now: every level is finished on the keys. A fault found later is listed here with
// its words, e.g. {true, 6, "a traffic car held by the bus ... and neither moves"}.
const std::vector<KnownFault>& knownFaults() {
    static const std::vector<KnownFault> faults;
    return faults;
}

const char* knownFault(const LevelCase& c) {
    for (const KnownFault& f : knownFaults()) {
        if (f.city == c.city && f.level == c.level) return f.fault;
    }
    return nullptr;
}

std::string levelScript(const LevelCase& c) {
    static const char* weathers[] = {"SunnyDay", "NightMoon", "Rain", "Snow"};
    static const char* buses[] = {"dumyBusOne", "dumyBusTwo", "dumyBusThree", "dumyBusFour"};
    const int bus = c.level % 4;
    const bool pickUp = c.level % 2 == 0;  // odd levels seat the driver in the saved bus
    std::ostringstream s;
    s << "seed 7\n"
      << "pref int privacy 1\npref int ProSave 1\npref int profile 1\n"
      << "pref int Mode " << (c.city ? 1 : 2) << "\n"
      << "pref int SelectedVehicle " << bus << "\n";
    if (c.level > 0) s << "pref int " << (c.city ? "CurrentLevel" : "CurrentLevelTwo") << c.level - 1 << " 1\n";
    s << "start MainMenu\nframes 1\ntap PlayButton\ntap " << (c.city ? "ModeOne" : "ModeTwo") << "\n"
      << "wait 8\ntap " << weathers[c.weather] << "\n";
    if (c.level == 0) s << "tap " << (c.city ? "FirstLevel" : "FirstLevelTwo") << "\n";
    else s << "tap " << (c.city ? "levels[" : "levelsTwo[") << c.level - 1 << "]\n";
    s << "wait-until scene CharachterSelection within 9\nframes 1\ntap SelectButton\n"
      << "wait-until scene GamePlay within 9\nframes 1\n";
    // The off-road drop-off levels have no cut scene to skip.
    if (c.city || pickUp) s << "wait-until visible skipButton within 5\ntap skipButton\n";
    s << "wait 3.1\n";
    if (pickUp) {
        s << "walk-to " << buses[bus] << (c.city ? "" : "OffRoad") << "[" << c.level << "]\n"
          << "expect visible pickVihcle\ntap pickVihcle\nwait 3.1\n";
    }
    // Below every speed camera's limit, as a careful driver goes.
    s << "pilot 38\n"
      << "wait-until visible doorBtn within 10\ntap doorBtn\n"
      << "wait-until visible doorCloseBtn within 40\ntap doorCloseBtn\n"
      << "wait-until visible completePanel within 40\n";
    return s.str();
}

// The level played on the keys: the runner's exit code and its report.
std::pair<int, std::string> play(const LevelCase& c) {
    std::ostringstream out, log;
    ScenarioOptions options;
    options.quiet = true;
    const int code = runScenario(levelScript(c), "level.scn", gameSetup(), options, out, log);
    return {code, out.str()};
}

class PilotLevelsTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(PilotLevelsTest, APlayerOnTheKeysReachesTheCompletePanel) {
    const auto [code, report] = play(GetParam());
    EXPECT_EQ(code, kScenarioPassed) << report;
}

// The levels a known fault of the world, the handling or the traffic still keeps a player
// from finishing: each is played, its fault and the pilot's report are printed, and the
// test fails the day the level is finished, so that it moves to the list above.
class PilotKnownFaultsTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(PilotKnownFaultsTest, TheLevelIsStillKeptFromItsEndByItsKnownFault) {
    const LevelCase c = GetParam();
    const char* fault = knownFault(c);
    ASSERT_NE(fault, nullptr);
    const auto [code, report] = play(c);
    EXPECT_NE(code, kScenarioPassed) << "now passes: take it off the known faults (" << fault << ")";
    std::cout << "known fault: " << fault << "\n  " << report;
}

// Weather changes only the looks here (no level's ground loses grip in it), so every level
// runs in every weather: cheap enough (a level is a few tenths of a second in Release).
std::vector<LevelCase> everyLevelInEveryWeather() {
    std::vector<LevelCase> cases;
    for (int weather = 0; weather < 4; ++weather) {
        for (int n = 0; n < 10; ++n) cases.push_back({true, n, weather});
        for (int n = 0; n < 5; ++n) cases.push_back({false, n, weather});
    }
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<LevelCase>& param) {
    static const char* weathers[] = {"Day", "Night", "Rain", "Snow"};
    return std::string(param.param.city ? "City" : "OffRoad") + std::to_string(param.param.level) +
           weathers[param.param.weather];
}

std::vector<LevelCase> levelsWhere(bool faulty) {
    std::vector<LevelCase> cases;
    for (const LevelCase& c : everyLevelInEveryWeather()) {
        if ((knownFault(c) != nullptr) == faulty) cases.push_back(c);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, PilotLevelsTest, ::testing::ValuesIn(levelsWhere(false)),
                         caseName);
INSTANTIATE_TEST_SUITE_P(KnownFault, PilotKnownFaultsTest, ::testing::ValuesIn(levelsWhere(true)),
                         caseName);
// While no level has a known fault, the suite above has no cases.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PilotKnownFaultsTest);

}  // namespace
}  // namespace bd::test
