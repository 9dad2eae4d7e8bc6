/*
 * Plays the end of a level through GameManager::Complete and Next while the test advances the
 * game's time. Where a case needs starting balances or progress, they go into the preference store
 * before the level starts. The test then moves to just before and just after an expected change
 * and reads back the store, the panels, the music or the active scene. The rewards fall 11 seconds
 * after Complete, the complete panel opens 8 seconds later, and Next holds its loading cover for 8
 * seconds before the scene changes. The static level numbers in LevelManager carry the level from
 * one scene to the next.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Scripts/BackGroundMusic.h"
#include "Scripts/GameManager.h"
#include "Scripts/LevelManager.h"
#include "Scripts/SavedKeys.h"
#include "platform/core/SceneObject.h"
#include "platform/media/SoundSource.h"
#include "platform/ui/Text.h"
#include "tests/game/StopFixture.h"

namespace bd::test {
namespace {

// The saved state before one completion and the progress expected after it. A case with
// countedBefore set expects its progress unchanged.
struct RewardCase {
    const char* name;
    int gameMode;
    int level;
    float progressBefore;
    bool countedBefore;
    float progressAfter;
};

class CompletionRewards : public ::testing::TestWithParam<RewardCase> {};

// Every completion pays, unlocks and marks the level; progress grows only the first time
// and never past 1.
TEST_P(CompletionRewards, PaysUnlocksAndCountsOnce) {
    const RewardCase c = GetParam();
    const bool city = c.gameMode == mode::City;
    StopRun run;
    PreferenceStore& store = run.store();
    const char* progressKey = city ? GameManager::ProgressKey : GameManager::ProgressKeyTwo;
    // The two modes have separate marks, so level 4 of the city and level 4 off the road are
    // counted independently.
    const std::string counted =
        city ? keys::progressCountedLevelOne(c.level) : keys::progressCountedLevelTwo(c.level);
    // The store is filled before startLevel so that the game starts from these values; the diamond
    // labels checked at the end still show the 3 saved here.
    store.setFloat(progressKey, c.progressBefore);
    if (c.countedBefore) store.setInt(counted, 1);
    store.setInt(keys::TotalCash, 250);
    store.setInt(keys::Dimond, 3);
    run.startLevel(c.gameMode, c.level);
    run.host.runFrames(1);
    run.gm().Complete();

    // At 10.9 seconds nothing may be paid or unlocked yet; the further 0.2 seconds lead to 11.1,
    // just past the moment of the reward.
    run.seconds(10.9);
    EXPECT_EQ(store.getInt(keys::TotalCash, 0), 250);
    EXPECT_FALSE(store.hasKey(city ? keys::currentLevel(c.level) : keys::currentLevelTwo(c.level)));
    run.seconds(0.2);
    EXPECT_EQ(store.getInt(city ? keys::currentLevel(c.level) : keys::currentLevelTwo(c.level), 0),
              1);
    EXPECT_EQ(store.getInt(city ? keys::select(c.level) : keys::selectTwo(c.level), 0), 1);
    EXPECT_EQ(store.getInt(counted, 0), 1);
    EXPECT_FLOAT_EQ(store.getFloat(progressKey, -1), c.progressAfter);
    // The other mode's progress is not touched.
    EXPECT_FALSE(store.hasKey(city ? GameManager::ProgressKeyTwo : GameManager::ProgressKey));
    // The reward is 1000 cash and 5 diamonds, taking 250 to 1250 and 3 to 8, for a first and a
    // repeated completion alike.
    EXPECT_EQ(store.getInt(keys::TotalCash, 0), 1250);
    EXPECT_EQ(store.getInt(keys::Dimond, 0), 8);
    for (Text* label : run.gm().coin) EXPECT_EQ(label->text(), "1250");
    // The diamond labels show the new balance from the next start only.
    for (Text* label : run.gm().dimond) EXPECT_EQ(label->text(), "3");
}

// A first completion adds 0.1, so 0.35 becomes 0.45, while 0.95 would become 1.05 and is held at
// 1. The cases counted before keep 0.35 and 0.5.
INSTANTIATE_TEST_SUITE_P(
    Levels, CompletionRewards,
    ::testing::Values(RewardCase{"CityFourFirstTime", mode::City, 4, 0.35f, false, 0.45f},
                      RewardCase{"CityFourAgain", mode::City, 4, 0.35f, true, 0.35f},
                      RewardCase{"CityNearlyFull", mode::City, 3, 0.95f, false, 1.0f},
                      RewardCase{"CityTwelve", mode::City, 12, 0.2f, false, 0.3f},
                      RewardCase{"OffRoadTwoFirstTime", mode::OffRoad, 2, 0.0f, false, 0.1f},
                      RewardCase{"OffRoadFourAgain", mode::OffRoad, 4, 0.5f, true, 0.5f}),
    [](const auto& param) { return std::string(param.param.name); });

// A balance at the top of what the store holds stays there instead of wrapping round.
TEST(CompletionTest, ABalanceAtTheTopStaysThere) {
    StopRun run;
    constexpr int most = std::numeric_limits<int>::max();
    // Only 10 more cash fits below the limit while the reward is 1000, and the diamonds have no
    // room at all, so both sums would overflow an int if simply added.
    run.store().setInt(keys::TotalCash, most - 10);
    run.store().setInt(keys::Dimond, most);
    run.startLevel(mode::City, 0);
    run.host.runFrames(1);
    run.gm().Complete();
    run.seconds(11.1);
    EXPECT_EQ(run.store().getInt(keys::TotalCash, 0), most);
    EXPECT_EQ(run.store().getInt(keys::Dimond, 0), most);
}

// No key is built from an index that is not a level; the rewards are paid all the same.
TEST(CompletionTest, ANegativeLevelIndexWritesNoLevelKeys) {
    StopRun run;
    run.startLevel(mode::City, 0);
    run.host.runFrames(1);
    // The index is changed after the level has started, so only Complete and what follows it meet
    // the -1.
    LevelManager::levelNo = -1;
    run.gm().Complete();
    run.seconds(11.1);
    // The keys are written out in full, so the check does not depend on what the key helpers
    // return for -1.
    EXPECT_FALSE(run.store().hasKey("CurrentLevel-1"));
    EXPECT_FALSE(run.store().hasKey("Select-1"));
    EXPECT_FALSE(run.store().hasKey("ProgressCounted_LevelOne_-1"));
    EXPECT_EQ(run.store().getInt(keys::TotalCash, 0), 1000);
    EXPECT_TRUE(run.logged(LogLevel::Warning,
                           "GameManager: level index -1 is not a level; nothing is unlocked or "
                           "counted"));
}

// Celebration for 11 s with the menu music instead of the mode's, then the loading cover
// for 8 s, then the complete panel.
TEST(CompletionTest, TheCelebrationLeadsToTheCompletePanel) {
    StopRun run;
    // Bus 3 is taken, so celebration camera 3 is the one that must be switched on.
    run.takeBus(mode::City, 0, 3);
    GameManager& gm = run.gm();
    ASSERT_TRUE(gm.BgOne->isPlaying());
    gm.Complete();
    EXPECT_TRUE(BackGroundMusic::Instance()->Sound->isPlaying());
    EXPECT_FALSE(gm.BgOne->isPlaying());
    EXPECT_TRUE(gm.conffetiCamera[3]->activeSelf());

    // The checks fall on either side of each change: 10.95 and 11.05 seconds around the end of the
    // celebration, then 18.95 and 19.05 around the end of the cover at 19.
    run.seconds(10.95);
    EXPECT_TRUE(gm.conffetiCamera[3]->activeSelf());
    EXPECT_FALSE(gm.loadingPanel->activeSelf());
    run.seconds(0.1);
    EXPECT_FALSE(gm.conffetiCamera[3]->activeSelf());
    EXPECT_TRUE(gm.loadingPanel->activeSelf());
    run.seconds(7.9);
    EXPECT_TRUE(gm.loadingPanel->activeSelf());
    EXPECT_FALSE(gm.completePanel->activeSelf());
    run.seconds(0.1);
    EXPECT_FALSE(gm.loadingPanel->activeSelf());
    EXPECT_TRUE(gm.completePanel->activeSelf());
}

// levelAfter is the index expected both right after Next and once the cover has gone. A sceneAfter
// of "MainMenu" also marks the case as one that leads home.
struct NextCase {
    const char* name;
    int gameMode;
    int level;
    int levelAfter;
    const char* sceneAfter;
};

class NextTest : public ::testing::TestWithParam<NextCase> {};

// Next leads to the following level of the mode behind the loading cover, or home after
// the last one, keeping the index there.
TEST_P(NextTest, LeadsToTheFollowingLevelOrHome) {
    const NextCase c = GetParam();
    const bool city = c.gameMode == mode::City;
    StopRun run;
    run.startLevel(c.gameMode, c.level);
    run.host.runFrames(1);
    GameManager& gm = run.gm();
    // The state after a completion is set by hand instead of waiting for it, so Next has an open
    // panel and playing music to deal with.
    gm.completePanel->setActive(true);
    BackGroundMusic::Instance()->Sound->play();
    const bool home = std::string(c.sceneAfter) == "MainMenu";

    gm.Next();
    EXPECT_FALSE(BackGroundMusic::Instance()->Sound->isPlaying());
    EXPECT_EQ(city ? LevelManager::levelNo : LevelManager::levelNoTwo, c.levelAfter);
    // Going on to a level closes the complete panel; going home leaves it open and saves 1 under
    // the profile key.
    EXPECT_EQ(gm.completePanel->activeSelf(), home);
    EXPECT_TRUE(gm.loadingPanel->activeSelf());
    EXPECT_EQ(run.store().getInt(keys::Profile, 0), home ? 1 : 0);

    // The old scene must still be active at 7.95 seconds and the new one at 8.05. A following
    // level loads GamePlay again under the same name, so the check of the level's root below is
    // what shows that the right level opened.
    run.seconds(7.95);
    EXPECT_EQ(run.engine.scenes().activeScene()->name(), "GamePlay");
    run.seconds(0.1);
    EXPECT_EQ(run.engine.scenes().activeScene()->name(), c.sceneAfter);
    EXPECT_EQ(city ? LevelManager::levelNo : LevelManager::levelNoTwo, c.levelAfter);
    if (!home) {
        // The manager is fetched again because gm refers to the one from the scene before the
        // load.
        const auto& roots = city ? run.gm().levels : run.gm().levelsOffRoad;
        EXPECT_TRUE(roots[static_cast<std::size_t>(c.levelAfter)]->activeSelf());
    }
}

// The last levels are 9 in the city and 4 off the road; there the index stays as it is.
INSTANTIATE_TEST_SUITE_P(Levels, NextTest,
                         ::testing::Values(NextCase{"CityThree", mode::City, 3, 4, "GamePlay"},
                                           NextCase{"CityLast", mode::City, 9, 9, "MainMenu"},
                                           NextCase{"OffRoadOne", mode::OffRoad, 1, 2, "GamePlay"},
                                           NextCase{"OffRoadLast", mode::OffRoad, 4, 4,
                                                    "MainMenu"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace bd::test
