#include <string>

#include "content/BuildList.h"
#include "platform/core/LocalClock.h"
#include "platform/sdk/MobileAds.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "tests/game/GameFixture.h"
#include "tests/window/WindowFixture.h"

namespace bd::test {
namespace {

// The game's own scenes in the window, played by clicking where the buttons are drawn.
class GameScreensTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (HasFatalFailure()) return;
        engine.emplaceService<PreferenceStore>(folder.path() / PreferenceStore::databaseFileName,
                                               engine.log());
        engine.setLocalClock(std::make_unique<SettableLocalClock>());
        // A returning player: the privacy notice and the profile are behind them.
        PreferenceStore& store = engine.service<PreferenceStore>();
        for (const char* key : {"privacy", "ProSave", "profile"}) store.setInt(key, 1);
        addGameScenes(engine);
        engine.start();
        painter = std::make_unique<InterfacePainter>(engine);
        frame();
    }
    void runSeconds(double seconds) {
        for (long long i = host.framesFor(seconds); i > 0; --i) host.runFrames(1);
        draw();
    }
    std::string sceneName() {
        const Scene* s = engine.scenes().activeScene();
        return s ? s->name() : "";
    }
    void waitForScene(const std::string& name, double within) {
        for (long long i = host.framesFor(within); i > 0 && sceneName() != name; --i)
            host.runFrames(1);
        frame();
        ASSERT_EQ(sceneName(), name);
    }
    // Waits for the interstitial the game shows between screens to close by itself.
    void waitForAds() {
        MobileAds& ads = engine.service<MobileAds>();
        for (long long i = host.framesFor(12); i > 0 && ads.fullScreenAd(); --i) host.runFrames(1);
        frame();
        ASSERT_EQ(ads.fullScreenAd(), nullptr);
    }
    // Clicks the middle of the button's place on the screen, as a player would.
    void click(const std::string& name) {
        SceneObject* o = engine.find(name);
        ASSERT_NE(o, nullptr) << name << " is not on the screen";
        const auto* placed = painter->layout().find(*o);
        ASSERT_NE(placed, nullptr) << name << " has no place on the screen";
        const float x = placed->rect.centerX(), y = placed->rect.centerY();
        ASSERT_EQ(painter->layout().buttonAt(x, y), o->getComponent<Button>())
            << name << " is covered where it is drawn";
        tap(x, y);
    }

    TempFolder folder;
};

TEST_F(GameScreensTest, APlayerClicksFromTheSplashIntoTheGame) {
    runSeconds(2);
    screenshot("splash");
    waitForScene("MainMenu", 11);
    runSeconds(0.5);
    screenshot("main-menu");
    click("PlayButton");
    screenshot("mode-panel");
    click("ModeOne");
    runSeconds(3);
    screenshot("mode-loading");
    runSeconds(5.1);
    screenshot("interstitial");
    waitForAds();
    screenshot("weather-panel");
    click("SunnyDay");
    waitForAds();
    screenshot("level-panel");
    click("FirstLevel");
    waitForScene("CharachterSelection", 9);
    runSeconds(0.5);
    screenshot("character-selection");
    click("NextButton");
    click("SelectButton");
    screenshot("loading");
    waitForScene("GamePlay", 9);
    runSeconds(1);
    screenshot("gameplay");
}

}  // namespace
}  // namespace bd::test
