/*
 * Checks the number that counts up to 100 on the loading cover, first as the plain function
 * loadingCountAt and then as a running component. The fixture registers a scene with the real
 * cover and records each change of its label; a test starts the engine, switches the cover or the
 * counter on and off, and advances game time. The label's text shows the current state, while the
 * recorded list shows whether a value was skipped or repeated.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Scripts/LoadingCounter.h"
#include "content/LoadingCover.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"
#include "tests/game/GameFixture.h"

namespace bd::test {
namespace {

// The share is elapsed over duration, held between 0 and 1, and the count is that share of the
// target. For 3.5 of 7 towards 100 the share is 0.5 and the count 50.
TEST(LoadingCountAt, RoundsToTheNearestWithTiesToEvenAndClampsTheShare) {
    struct Case {
        float elapsed, duration;
        int target, expected;
    };
    const Case cases[] = {
        {1, 2, 1, 0},     // 0.5 goes down to the even 0
        {1, 2, 3, 2},     // 1.5 goes up to the even 2
        {1, 2, 5, 2},     // 2.5 goes down to the even 2
        {1.2f, 2, 5, 3},  // 3.0
        {-1, 7, 100, 0},  // a share below 0 counts as 0
        {9, 7, 100, 100}, {3.5f, 7, 100, 50},
        {0, 0, 100, 100},  // no duration: the count is done at once
    };
    for (const Case& c : cases)
        EXPECT_EQ(loadingCountAt(c.elapsed, c.duration, c.target), c.expected)
            << c.elapsed << " of " << c.duration << " towards " << c.target;
}

class LoadingCounterTest : public ::testing::Test, public GameRun {
  protected:
    // Only registers the scene. The cover exists once a test has called engine.start(), so text()
    // and cover must not be used before that.
    LoadingCounterTest() {
        engine.scenes().addToBuild("Cover", [this](Scene& s) {
            cover = &buildLoadingCover(s.createRoot("Canvas"), "loading");
        });
        // The engine outlives this fixture's members and still reports as it ends.
        engine.changes().subscribe([seen = shownLabels](const Change& c) {
            if (c.kind == "label" && c.subject == "Canvas/loading/counterText")
                seen->emplace_back(c.value);
        });
    }
    const std::string& text() const {
        return cover->findDescendant("counterText")->getComponent<Text>()->text();
    }
    SceneObject* cover = nullptr;
    std::shared_ptr<std::vector<std::string>> shownLabels =
        std::make_shared<std::vector<std::string>>();
    // Members are initialised in the order of their declaration, so this reference has to stay
    // below shownLabels.
    std::vector<std::string>& shown = *shownLabels;
};

TEST_F(LoadingCounterTest, ShowingTheCoverCountsThroughEveryValueToOneHundredInSevenSeconds) {
    engine.start();
    host.runFrames(1);
    EXPECT_EQ(text(), "0");
    cover->setActive(true);
    // At 6.9 s the count is 98.57, shown as 99; the further 0.2 s passes the end at 7 s.
    host.runSeconds(6.9);
    EXPECT_NE(text(), "100");
    host.runSeconds(0.2);
    EXPECT_EQ(text(), "100");
    std::vector<std::string> expected;
    for (int i = 1; i <= 100; ++i) expected.push_back(std::to_string(i));
    // Each value lasts 0.07 s, longer than a frame, so none may be missing or appear twice. The
    // first "0" is not in the list, since showing the cover does not change the label.
    EXPECT_EQ(shown, expected);
    // The run is over: nothing changes any more.
    host.runSeconds(3);
    EXPECT_EQ(shown.size(), expected.size());
}

TEST_F(LoadingCounterTest, HidingTheCoverResetsTheTextAndShowingItAgainCountsFromZero) {
    engine.start();
    cover->setActive(true);
    host.runSeconds(3.5);
    EXPECT_EQ(text(), "50");
    cover->setActive(false);
    // No frame runs between hiding the cover and this check, so the reset has to happen in the
    // switch itself.
    EXPECT_EQ(text(), "0");
    host.runSeconds(2);
    EXPECT_EQ(text(), "0");

    cover->setActive(true);
    EXPECT_EQ(text(), "0");
    host.runSeconds(1.4);
    EXPECT_EQ(text(), "20");
    // Together with the 1.4 s before, this makes 7.1 s, just past the end of the second run.
    host.runSeconds(5.7);
    EXPECT_EQ(text(), "100");
}

TEST_F(LoadingCounterTest, SwitchingTheCounterOffOnACoverThatStaysUpStopsItsRun) {
    engine.start();
    cover->setActive(true);
    auto* counter = cover->getComponent<LoadingCounter>();
    host.runSeconds(2);
    counter->setEnabled(false);
    // By now the count had reached about 29, so "0" shows that disabling the component resets the
    // text just as hiding the cover does.
    EXPECT_EQ(text(), "0");
    host.runSeconds(1);
    EXPECT_EQ(text(), "0");
    // Enabled again, one run counts: at 3.5 s of it the text is half way, not further on.
    counter->setEnabled(true);
    host.runSeconds(3.5);
    EXPECT_EQ(text(), "50");
}

TEST_F(LoadingCounterTest, TimeScaleZeroHoldsTheCount) {
    engine.start();
    cover->setActive(true);
    host.runSeconds(1.4);
    engine.clock().setTimeScale(0);
    host.runSeconds(5);
    // The count stays at 1.4 / 7 of 100, as the 5 s with the clock at scale zero add no game time.
    EXPECT_EQ(text(), "20");
}

TEST(LoadingCounterBare, ACounterWithoutItsLabelWarnsOnceAndCountsNothing) {
    GameRun run;
    run.engine.scenes().addToBuild(
        "Bare", [](Scene& s) { s.createRoot("Cover").addComponent<LoadingCounter>(); });
    run.engine.start();
    // Runs past the 7 s of a full count, so a warning repeated per frame or given again at the end
    // would raise the total above one.
    run.host.runSeconds(8);
    int warnings = 0;
    for (const auto& line : run.logLines->lines())
        warnings += line.level == LogLevel::Warning &&
                    line.text ==
                        "LoadingCounter: 'counterText' is not set; the step that needs "
                        "it is skipped";
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace bd::test
