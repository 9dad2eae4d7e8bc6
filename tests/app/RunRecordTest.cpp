// The run's record answers the expectations that look back over a run, and holds the
// same few bytes however many levels the run plays.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/RunRecord.h"

namespace bd::test {
namespace {

// What one level sends out: a few log lines, ad calls, an analytics event, stored keys.
void playLevel(RunRecord& record, int level) {
    const std::string n = std::to_string(level);
    record.note({"log", "info", "Level " + n + " loaded"});
    record.note({"log", "warning", "GameManager: no stop marker for level " + n});
    record.note({"ad-call", "interstitial", "load unit-" + n});
    record.note({"ad-call", "interstitial", "show"});
    record.note({"analytics", "level_complete_city", "level=" + n + ";mode=city"});
    record.note({"pref-set", "Coins", "int " + n});
    record.note({"pref-set", "LevelProgress", "float 0." + n});
    record.note({"pref-save", "", ""});
}

std::shared_ptr<RecordQuestions> someQuestions() {
    auto q = std::make_shared<RecordQuestions>();
    q->logs.insert({"info", "Level 3 loaded"});
    q->logs.insert({"error", "never written"});
    q->events.insert({"level_complete_city", {"level=3"}});
    q->events.insert({"level_complete_city", {"level=3", "mode=offroad"}});
    return q;
}

TEST(RunRecord, HoldsNoMoreBytesAfterAThousandLevelsThanAfterThreeHundred) {
    for (const bool scripted : {true, false}) {
        SCOPED_TRACE(scripted ? "a script's questions" : "text play's window");
        RunRecord record = scripted ? RunRecord(someQuestions()) : RunRecord();
        int level = 1;
        // By then the window is full.
        for (; level <= 300; ++level) playLevel(record, level);
        const std::size_t after300 = record.bytesHeld();
        for (; level <= 1000; ++level) playLevel(record, level);
        // Only the kept texts' own lengths may differ (a level number one digit longer).
        EXPECT_LE(record.bytesHeld(), after300 + after300 / 20);
        EXPECT_GT(after300, 0u);
    }
}

TEST(RunRecord, AScriptsQuestionsAreAnsweredHoweverLongAgo) {
    RunRecord record(someQuestions());
    for (int level = 1; level <= 1000; ++level) playLevel(record, level);
    EXPECT_TRUE(record.logWritten("info", "Level 3 loaded"));
    EXPECT_FALSE(record.logWritten("error", "never written"));
    EXPECT_TRUE(record.eventSent("level_complete_city", {"level=3"}));
    EXPECT_FALSE(record.eventSent("level_complete_city", {"level=3", "mode=offroad"}));
    EXPECT_EQ(record.eventCount("level_complete_city"), 1000u);
    EXPECT_EQ(record.adCallCount("interstitial", "load"), 1000u);
    EXPECT_EQ(record.adCallCount("interstitial", "show"), 1000u);
    EXPECT_EQ(record.lastLoadUnit("interstitial"), "unit-1000");
    EXPECT_EQ(record.lastLog("warning"), "GameManager: no stop marker for level 1000");
    EXPECT_EQ(record.lastEventParameters("level_complete_city"), "level=1000;mode=city");
}

TEST(RunRecord, TextPlayAnswersFromItsWindowOfTheLatest) {
    RunRecord record;
    for (int level = 1; level <= 1000; ++level) playLevel(record, level);
    EXPECT_TRUE(record.logWritten("info", "Level 1000 loaded"));
    EXPECT_TRUE(record.eventSent("level_complete_city", {"level=990", "mode=city"}));
    // Counts are kept whole; the lines themselves only for the latest.
    EXPECT_EQ(record.eventCount("level_complete_city"), 1000u);
    EXPECT_FALSE(record.logWritten("info", "Level 3 loaded"));
}

TEST(RunRecord, SavedMeansASaveCameAfterTheLastSet) {
    RunRecord record;
    EXPECT_FALSE(record.prefWritten("Coins"));
    record.note({"pref-set", "Coins", "int 1"});
    EXPECT_TRUE(record.prefWritten("Coins"));
    EXPECT_FALSE(record.prefSavedSinceSet("Coins"));
    record.note({"pref-save", "", ""});
    EXPECT_TRUE(record.prefSavedSinceSet("Coins"));
    record.note({"pref-delete", "Coins", ""});
    EXPECT_FALSE(record.prefSavedSinceSet("Coins"));
}

}  // namespace
}  // namespace bd::test
