/*
 * Runs the splash component on a simulated clock and checks when the main menu replaces its scene
 * and what outlives that change. The full game scenes show the splash object surviving the load
 * for a short while; a fixture with hand-made scenes covers absent references and a splash that is
 * not a root object. Checks sit just before and just after the 10 s mark, so a shifted delay fails
 * either way.
 */
#include <gtest/gtest.h>

#include <string>

#include "Scripts/SplashLoading.h"
#include "content/BuildList.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "tests/game/GameFixture.h"

namespace bd::test {
namespace {

// Counts matches instead of stopping at the first, so a warning repeated every frame fails a test
// that expects exactly 1.
int warningsContaining(const CapturingLogSink& log, const std::string& part) {
    int n = 0;
    for (const auto& line : log.lines())
        n += line.level == LogLevel::Warning && line.text.find(part) != std::string::npos;
    return n;
}

TEST(SplashLoadingGame, TheSplashObjectStaysOnlyForItsBannerStep) {
    GameRun run;
    addGameScenes(run.engine);
    run.engine.start();
    run.host.runSeconds(10.1);
    ASSERT_EQ(run.engine.scenes().activeScene()->name(), "MainMenu");
    // Kept without its screens, which went with their scene.
    SceneObject* kept = run.engine.find("SplashLoading");
    // Stops the test here on null, as the next line goes through the pointer.
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getComponent<SplashLoading>()->introVideo.get(), nullptr);
    EXPECT_EQ(run.engine.find("introVideo"), nullptr);
    // At 11.1 s in all, the kept object must have removed itself, or it would stay on in the menu.
    run.host.runSeconds(1);
    EXPECT_EQ(run.engine.find("SplashLoading"), nullptr);
}

// A first scene without an ad manager or splash screens, and one whose splash sits under
// another object: the main menu still comes at 10 s and nothing is kept.
class SplashLoadingBareTest : public ::testing::Test, public GameRun {
  protected:
    SplashLoadingBareTest() {
        // The scene added first is the one the engine starts in, so "Bare" must stay ahead of the
        // others.
        engine.scenes().addToBuild(
            "Bare", [](Scene& s) { s.createRoot("SplashLoading").addComponent<SplashLoading>(); });
        engine.scenes().addToBuild("Nested", [](Scene& s) {
            SceneObject& intro = s.createRoot("Canvas").addChild("introVideo");
            // The splash is a child of "Holder" while its screen hangs under a separate root, so
            // each can be looked up on its own.
            auto& splash = s.createRoot("Holder").addChild("Splash").addComponent<SplashLoading>();
            splash.introVideo = intro.handle();
        });
        engine.scenes().addToBuild("MainMenu", [](Scene& s) { s.createRoot("Menu"); });
    }
};

TEST_F(SplashLoadingBareTest, MissingReferencesAreWarnedOnceAndTheMenuStillFollows) {
    engine.start();
    // 9.9 s is still the first scene; 0.2 s more makes 10.1 s and the menu is there.
    host.runSeconds(9.9);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Bare");
    host.runSeconds(0.2);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "MainMenu");
    EXPECT_EQ(engine.find("SplashLoading"), nullptr);
    EXPECT_EQ(warningsContaining(*logLines, "SplashLoading: 'introVideo' is not set"), 1);
    EXPECT_EQ(warningsContaining(*logLines, "SplashLoading: 'splashTwo' is not set"), 1);
    EXPECT_EQ(warningsContaining(*logLines, "SplashLoading: 'AdmobAdManager.instance' is not set"),
              1);
}

TEST_F(SplashLoadingBareTest, ASplashUnderAnotherObjectIsNotKept) {
    engine.start();
    engine.scenes().loadScene("Nested");
    // By 7.1 s the intro screen is switched off; 3 s more passes the 10 s mark.
    host.runSeconds(7.1);
    EXPECT_FALSE(engine.find("Canvas")->findDescendant("introVideo")->activeSelf());
    host.runSeconds(3);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "MainMenu");
    // The parent must be gone too: keeping the child could otherwise have carried "Holder" into
    // the menu.
    EXPECT_EQ(engine.find("Holder"), nullptr);
}

}  // namespace
}  // namespace bd::test
