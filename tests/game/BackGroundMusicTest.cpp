/*
 * Loads scenes one after another and checks that the first music object stays the sole instance
 * and goes on playing. First and Later both build the menu music, so loading Later makes a
 * duplicate that has to remove itself.
 */
#include <gtest/gtest.h>

#include "Scripts/BackGroundMusic.h"
#include "content/MenuMusic.h"
#include "platform/media/SoundSource.h"
#include "tests/game/GameFixture.h"

namespace bd::test {
namespace {

class BackGroundMusicTest : public ::testing::Test, public GameRun {
  protected:
    BackGroundMusicTest() {
        engine.scenes().addToBuild("First", [](Scene& s) { buildMenuMusic(s); });
        engine.scenes().addToBuild("Later", [](Scene& s) {
            buildMenuMusic(s);
            s.createRoot("LaterContent");
        });
        engine.scenes().addToBuild("Plain", [](Scene& s) { s.createRoot("PlainContent"); });
    }
};

TEST_F(BackGroundMusicTest, TheFirstMusicSurvivesLoadsAndADuplicateRemovesItself) {
    engine.start();
    BackGroundMusic* first = BackGroundMusic::Instance();
    ASSERT_NE(first, nullptr);
    first->Sound->play();
    host.runSeconds(1);

    engine.scenes().loadScene("Later");
    host.runFrames(2);
    EXPECT_EQ(BackGroundMusic::Instance(), first);
    EXPECT_TRUE(first->Sound->isPlaying());
    EXPECT_EQ(engine.findObjectsOfType<BackGroundMusic>(true).size(), 1u);
    EXPECT_NE(engine.find("LaterContent"), nullptr);

    // Plain builds no music, so the following load of Later sets its duplicate against an instance
    // carried through a scene without any.
    engine.scenes().loadScene("Plain");
    host.runFrames(1);
    engine.scenes().loadScene("Later");
    host.runFrames(2);
    EXPECT_EQ(BackGroundMusic::Instance(), first);
    EXPECT_TRUE(first->Sound->isPlaying());
}

}  // namespace
}  // namespace bd::test
