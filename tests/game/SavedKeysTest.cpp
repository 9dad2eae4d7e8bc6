/*
 * Pins the texts and numbers the game saves between runs: keys built from level indices, the level
 * progress with its counted markers, and the time of the next spin. ProgressTest and SpinTimeTest
 * take their store, clock and log from GameRun, act through the game's functions and read the
 * outcome back from the store or the log. Marker keys are spelled out as literals, so a changed
 * key format fails here. The spin tests check encoding and decoding first, then the functions that
 * read and write the store.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Scripts/LevelManager.h"
#include "Scripts/SavedKeys.h"
#include "tests/game/GameFixture.h"

namespace bd::test {
namespace {

using calendar::DateTime;
using calendar::kTicksPerDay;
using calendar::toTicks;

// Cuts to whole seconds before scaling to ticks, so the rest is exact integer arithmetic:
// hours(5.5) is 19800 s, and negative offsets work the same way.
std::int64_t hours(double h) {
    return static_cast<std::int64_t>(h * 3600) * calendar::kTicksPerSecond;
}

// Saved values are found by these exact texts, so a renamed prefix or a padded index would leave
// earlier saves unread.
TEST(LevelKeys, AreThePrefixAndTheDecimalIndexWithNothingBetween) {
    struct Case {
        std::string built;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {keys::currentLevel(0), "CurrentLevel0"},
        {keys::select(9), "Select9"},
        {keys::currentLevelTwo(4), "CurrentLevelTwo4"},
        {keys::selectTwo(0), "SelectTwo0"},
        {keys::progressCountedLevelOne(12), "ProgressCounted_LevelOne_12"},
        {keys::progressCountedLevelTwo(3), "ProgressCounted_LevelTwo_3"},
        {keys::currentLevel(100), "CurrentLevel100"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST(LevelKinds, FollowTheModeAndTheIndex) {
    struct Case {
        int mode;
        int index;
        LevelKind kind;
    };
    // Even indices pick up and odd ones drop off, within ten city and five off-road levels; 10 and
    // 5 are the first past each end. Index -2 is even, so a parity test without a range check
    // would take it for a pick-up. Modes 0 and 3 have no levels, whatever the index.
    const std::vector<Case> cases = {
        {mode::City, 0, LevelKind::PickUp},
        {mode::City, 1, LevelKind::DropOff},
        {mode::City, 8, LevelKind::PickUp},
        {mode::City, 9, LevelKind::DropOff},
        {mode::City, 10, LevelKind::None},
        {mode::City, -1, LevelKind::None},
        {mode::City, -2, LevelKind::None},
        {mode::OffRoad, 0, LevelKind::PickUp},
        {mode::OffRoad, 3, LevelKind::DropOff},
        {mode::OffRoad, 4, LevelKind::PickUp},
        {mode::OffRoad, 5, LevelKind::None},
        {mode::OffRoad, 6, LevelKind::None},
        {0, 0, LevelKind::None},
        {3, 1, LevelKind::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(levelKind(c.mode, c.index), c.kind) << "mode " << c.mode << " index " << c.index;
    }
}

TEST(BusTags, NameTheBusIndexAndNothingElse) {
    EXPECT_EQ(busIndexOfTag("BusOne"), 0);
    EXPECT_EQ(busIndexOfTag("BusFour"), 3);
    EXPECT_EQ(busIndexOfTag("busone"), std::nullopt);
    EXPECT_EQ(busIndexOfTag("Player"), std::nullopt);
}

TEST(LevelIndices, StartAtZeroInEveryRun) {
    {
        // The indices are static and outlive an engine, so one run's values could leak into the
        // next. The block destroys the first engine before the second is built, and the zeros must
        // be there without a call to start().
        Engine first;
        LevelManager::levelNo = 7;
        LevelManager::levelNoTwo = 3;
    }
    Engine second;
    EXPECT_EQ(LevelManager::levelNo, 0);
    EXPECT_EQ(LevelManager::levelNoTwo, 0);
}

class ProgressTest : public ::testing::Test, public GameRun {
  protected:
    bool count(int gameMode, int index) {
        return countLevelTowardsProgress(store(), engine.log(), gameMode, index);
    }
};

TEST_F(ProgressTest, FirstCompletionAddsATenthWritesTheMarkerAndSaves) {
    store().setFloat(keys::LevelProgress, 0.35f);
    int saves = 0;
    // The comparison adds one for a save and nothing for other changes. Total and marker must go
    // out in a single save.
    store().setObserver([&](const PrefChange& c) { saves += c.kind == PrefChangeKind::Save; });
    EXPECT_TRUE(count(mode::City, 4));
    EXPECT_NEAR(store().getFloat(keys::LevelProgress), 0.45f, 1e-6);
    EXPECT_EQ(store().getInt("ProgressCounted_LevelOne_4"), 1);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(store().hasKey(keys::LevelProgressTwo));
}

TEST_F(ProgressTest, ALevelCountsOnlyOnce) {
    EXPECT_TRUE(count(mode::OffRoad, 2));
    EXPECT_FALSE(count(mode::OffRoad, 2));
    EXPECT_NEAR(store().getFloat(keys::LevelProgressTwo), 0.1f, 1e-6);
    // The city level of the same index is a level of its own.
    EXPECT_TRUE(count(mode::City, 2));
    EXPECT_NEAR(store().getFloat(keys::LevelProgress), 0.1f, 1e-6);
}

TEST_F(ProgressTest, NeverPassesOne) {
    // 0.95 plus a tenth would be 1.05, so the sum has to be cut to 1.
    store().setFloat(keys::LevelProgress, 0.95f);
    EXPECT_TRUE(count(mode::City, 0));
    EXPECT_FLOAT_EQ(store().getFloat(keys::LevelProgress), 1.0f);
    // Indices 10 to 12 lie past the ten city levels and the total is already full, yet level 12
    // still gets its marker: a full total does not stop a level from being marked.
    for (int n = 1; n <= 12; ++n) count(mode::City, n);
    EXPECT_FLOAT_EQ(store().getFloat(keys::LevelProgress), 1.0f);
    EXPECT_TRUE(store().hasKey("ProgressCounted_LevelOne_12"));
}

TEST_F(ProgressTest, TenCityLevelsMakeOneAndFiveOffRoadLevelsHalf) {
    for (int n = 0; n < kCityLevels; ++n) EXPECT_TRUE(count(mode::City, n));
    for (int n = 0; n < kOffRoadLevels; ++n) EXPECT_TRUE(count(mode::OffRoad, n));
    EXPECT_NEAR(store().getFloat(keys::LevelProgress), 1.0f, 1e-6);
    EXPECT_NEAR(store().getFloat(keys::LevelProgressTwo), 0.5f, 1e-6);
}

TEST_F(ProgressTest, NoModeOrANegativeIndexCountsNothing) {
    EXPECT_FALSE(count(0, 1));
    EXPECT_FALSE(count(mode::City, -1));
    EXPECT_FALSE(store().hasKey(keys::LevelProgress));
    EXPECT_FALSE(store().hasKey("ProgressCounted_LevelOne_-1"));
    // The two refused calls leave neither total nor marker behind, but they do not pass silently.
    int warnings = 0;
    for (const auto& line : logLines->lines()) warnings += line.level == LogLevel::Warning;
    EXPECT_EQ(warnings, 2);
}

// Writing and reading "NextSpinTime" across zones, at the ends of the calendar and with
// stored texts the game never writes.
struct SpinCase {
    const char* name;
    std::string stored;       // the text in the store
    std::int64_t readOffset;  // the reader's zone
    spintime::Status status;
    std::int64_t expectedLocal;  // when Ok
};

class SpinTimeTest : public ::testing::Test, public GameRun {};

TEST_F(SpinTimeTest, DecodesStoredTexts) {
    const std::int64_t noon = toTicks(DateTime{2026, 1, 2, 12, 0, 0});
    const auto written = [](std::int64_t local, std::int64_t offset) {
        return std::to_string(spintime::encode(local, offset));
    };
    // The lowest 64-bit integer has only bit 63 set, so adding a tick count to it marks the count
    // without overflow.
    const std::int64_t localBit = std::numeric_limits<std::int64_t>::min();
    // Noon at +05:30 is 06:30 UTC, which at -08:00 is 22:30 the day before, 13.5 hours earlier. A
    // count of 2^62 minus a day plus one tick loses the 2^62 and falls one tick short of a day
    // before the start; the added day makes it tick 1. One tick lower, the 2^62 stays and the
    // count is far past 9999. Texts may hold just an optional minus and digits, and must fit 64
    // bits.
    const std::vector<SpinCase> cases = {
        {"same zone", written(noon, 0), 0, spintime::Status::Ok, noon},
        {"written east, read west: same instant", written(noon, hours(5.5)), hours(-8),
         spintime::Status::Ok, noon - hours(13.5)},
        {"written west, read east", written(noon, hours(-3)), hours(9), spintime::Status::Ok,
         noon + hours(12)},
        // The layout itself: bit 63 set over the UTC tick count.
        {"hand-made local value", std::to_string(localBit + (noon - hours(2))), hours(2),
         spintime::Status::Ok, noon},
        // 0001-01-01 00:30 at +01:00 is half an hour before the first tick: stored with 2^62
        // added and brought back below the ceiling.
        {"negative count, same zone", written(hours(0.5), hours(1)), hours(1), spintime::Status::Ok,
         hours(0.5)},
        // Read in UTC it falls before the calendar's start: a day is added.
        {"negative count, read in UTC", written(hours(0.5), hours(1)), 0, spintime::Status::Ok,
         hours(23.5)},
        {"just over the ceiling adjustment",
         std::to_string(localBit + spintime::kTwoTo62 - kTicksPerDay + 1), 0, spintime::Status::Ok,
         1},
        {"exactly at the ceiling adjustment is a huge count",
         std::to_string(localBit + spintime::kTwoTo62 - kTicksPerDay), 0,
         spintime::Status::OutOfRange, 0},
        // Bit 63 clear: the count as it stands, no zone; bit 62 (a UTC mark) changes nothing.
        {"unmarked time", std::to_string(noon), hours(5), spintime::Status::Ok, noon},
        {"UTC-marked time", std::to_string(noon + spintime::kTwoTo62), hours(5),
         spintime::Status::Ok, noon},
        {"zero", "0", hours(3), spintime::Status::Ok, 0},
        {"minus zero", "-0", 0, spintime::Status::Ok, 0},
        {"last moment of 9999", written(calendar::kMaxTicks, 0), 0, spintime::Status::Ok,
         calendar::kMaxTicks},
        {"past 9999 after the reader's offset", written(calendar::kMaxTicks - hours(1), 0),
         hours(2), spintime::Status::OutOfRange, 0},
        {"unmarked count past 9999", std::to_string(calendar::kMaxTicks + 1), 0,
         spintime::Status::OutOfRange, 0},
        {"empty", "", 0, spintime::Status::NotAnInteger, 0},
        {"letters", "soon", 0, spintime::Status::NotAnInteger, 0},
        {"trailing letter", "12a", 0, spintime::Status::NotAnInteger, 0},
        {"plus sign", "+12", 0, spintime::Status::NotAnInteger, 0},
        {"leading space", " 12", 0, spintime::Status::NotAnInteger, 0},
        {"trailing space", "12 ", 0, spintime::Status::NotAnInteger, 0},
        {"lone minus", "-", 0, spintime::Status::NotAnInteger, 0},
        {"double minus", "--12", 0, spintime::Status::NotAnInteger, 0},
        {"decimal point", "1.5", 0, spintime::Status::NotAnInteger, 0},
        {"over 64 bits", "9223372036854775808", 0, spintime::Status::NotAnInteger, 0},
        {"under 64 bits", "-9223372036854775809", 0, spintime::Status::NotAnInteger, 0},
    };
    for (const auto& c : cases) {
        clock->setOffset(c.readOffset);
        const spintime::Reading r = spintime::decode(c.stored, *clock);
        EXPECT_EQ(r.status, c.status) << c.name;
        // The ticks of a failed reading are not compared; the 0 in those rows is a filler.
        if (c.status == spintime::Status::Ok) {
            EXPECT_EQ(r.localTicks, c.expectedLocal) << c.name;
        }
    }
}

TEST_F(SpinTimeTest, WrittenValuesAreNegativeAndNameTheUtcInstant) {
    clock->setOffset(hours(4));
    const std::int64_t localNow = clock->localNowTicks();
    writeNextSpinTime(store(), *clock, localNow + kTicksPerDay);
    const std::string text = store().getString(keys::NextSpinTime);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.front(), '-');
    const std::int64_t stored = std::stoll(text);
    // Subtracting the lowest integer takes bit 63 off again. The UTC count is left, so the 4 hours
    // that the local argument carried have to be gone.
    EXPECT_EQ(stored - std::numeric_limits<std::int64_t>::min(),
              clock->utcNowTicks() + kTicksPerDay);
}

// Moving from -05:00 to +10:00 shifts local now by 15 hours, and the time read back has to shift
// with it. The wait is exactly one day only if the clock stands still between the calls.
TEST_F(SpinTimeTest, ACountdownSurvivesAChangeOfZone) {
    clock->setOffset(hours(-5));
    writeNextSpinTime(store(), *clock, clock->localNowTicks() + kTicksPerDay);
    clock->setOffset(hours(10));
    const auto next = readNextSpinTime(store(), *clock, engine.log());
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(*next - clock->localNowTicks(), kTicksPerDay);
}

TEST_F(SpinTimeTest, AbsentMeansAvailableNowWithoutAWarning) {
    EXPECT_EQ(readNextSpinTime(store(), *clock, engine.log()), std::nullopt);
    EXPECT_TRUE(logLines->lines().empty());
}

TEST_F(SpinTimeTest, AValueThatIsNoTimeIsWarnedAboutAndKept) {
    struct Case {
        const char* stored;
        const char* warning;
    };
    // The texts fail at different steps: the first is not a number, the second parses but counts
    // past the last day. Either way the spin is available, and reading leaves the stored text as
    // it was.
    const std::vector<Case> cases = {
        {"tomorrow",
         "\"NextSpinTime\" holds \"tomorrow\", which is not a whole number; the spin is "
         "available now"},
        {"3155378976000000000",
         "\"NextSpinTime\" holds \"3155378976000000000\", a time outside 0001-01-01 to "
         "9999-12-31; the spin is available now"},
    };
    for (const auto& c : cases) {
        store().setString(keys::NextSpinTime, c.stored);
        EXPECT_EQ(readNextSpinTime(store(), *clock, engine.log()), std::nullopt) << c.stored;
        EXPECT_TRUE(logged(LogLevel::Warning, c.warning)) << c.stored;
        EXPECT_EQ(store().getString(keys::NextSpinTime), c.stored);
    }
}

}  // namespace
}  // namespace bd::test
