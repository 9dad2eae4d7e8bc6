#include <gtest/gtest.h>

#include <string>

#include "Scripts/GameManager.h"
#include "Scripts/SavedKeys.h"
#include "tests/game/GameFixture.h"

namespace bd::test {
namespace {

// A controller whose scene set none of its references: every step that needs one is
// skipped with a warning, once per field, and nothing else breaks.
class GameManagerBareTest : public ::testing::Test, public GameRun {
  protected:
    GameManagerBareTest() {
        engine.scenes().addToBuild("Bare", [this](Scene& s) {
            gm = &s.createRoot("GameManager").addComponent<GameManager>();
        });
    }
    int warningsContaining(const std::string& part) const {
        int n = 0;
        for (const auto& line : logLines->lines())
            n += line.level == LogLevel::Warning && line.text.find(part) != std::string::npos;
        return n;
    }
    GameManager* gm = nullptr;
};

TEST_F(GameManagerBareTest, MissingReferencesAreWarnedAboutOnceAndSkipped) {
    store().setInt(keys::Mode, mode::City);
    store().setInt(keys::Wather, weather::Rain);
    store().setInt(keys::TotalCash, 40);
    engine.start();
    host.runFrames(1);
    gm->Rain();
    gm->Touch();
    gm->CntrlSet();
    EXPECT_EQ(warningsContaining("GameManager: 'levels' has no entry 0 (it has 0)"), 1);
    EXPECT_EQ(warningsContaining("GameManager: 'BackGroundMusic.Instance' is not set"), 1);
    for (const char* field : {"'steer'", "'arrow'", "'tilt'", "'rain'", "'rainStrom'",
                              "'fleshLight'", "'sunnyLight'", "'carOneMaterial'"})
        EXPECT_EQ(warningsContaining(std::string("GameManager: ") + field + " is not set"), 1)
            << field;
    // The saved state is written all the same.
    EXPECT_EQ(store().getInt(keys::Wather), weather::Rain);
    EXPECT_EQ(store().getInt(keys::MyControl), control::TouchButtons);
}

}  // namespace
}  // namespace bd::test
