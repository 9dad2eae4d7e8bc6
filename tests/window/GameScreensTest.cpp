/*
 * Plays the game's own scenes through the window and checks what a player would see and press. The
 * base fixture starts the engine with a temporary preference store, and its helpers advance
 * frames, find an object by name, look up its drawn rectangle in the painter's layout and tap the
 * middle of it. Since positions come from the layout, a frame or a draw has to follow a change of
 * what is shown before the next click or lookup. The derived fixture starts from that state and
 * loads the gameplay scene directly. Tests then read the result from engine input, object state,
 * layout rectangles or the share of pixels that match a colour.
 */
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Scripts/GameManager.h"
#include "Scripts/MainMenuManager.h"
#include "content/BuildList.h"
#include "platform/core/LocalClock.h"
#include "platform/sdk/MobileAds.h"
#include "platform/ui/InputField.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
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
        // A fatal assertion returns only from the function it stands in, so a failed base SetUp
        // has to be noticed here before the engine is used.
        if (HasFatalFailure()) return;
        // The store and its keys are in place before engine.start(), so scripts that read them at
        // start-up already find a returning player.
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
    // Runs the frames that make up the given time and draws once at the end, so a screenshot or
    // layout lookup that follows sees the final state.
    void runSeconds(double seconds) {
        for (long long i = host.framesFor(seconds); i > 0; --i) host.runFrames(1);
        draw();
    }
    // Gives an empty string while no scene is active, which lets the wait below compare names
    // without a null check.
    std::string sceneName() {
        const Scene* s = engine.scenes().activeScene();
        return s ? s->name() : "";
    }
    // Stops as soon as the named scene is active, so `within` is an upper limit and not a fixed
    // delay. If the time runs out, the assertion reports the scene that was active instead.
    void waitForScene(const std::string& name, double within) {
        for (long long i = host.framesFor(within); i > 0 && sceneName() != name; --i)
            host.runFrames(1);
        frame();
        ASSERT_EQ(sceneName(), name);
    }
    // Waits for the interstitial the game shows between screens to close by itself.
    void waitForAds() {
        MobileAds& ads = engine.service<MobileAds>();
        // Leaves at once when no advertisement is up, so this may be called where one is only
        // possible. One still open after 12 seconds of frames fails the assertion below.
        for (long long i = host.framesFor(12); i > 0 && ads.fullScreenAd(); --i) host.runFrames(1);
        frame();
        ASSERT_EQ(ads.fullScreenAd(), nullptr);
    }
    // Clicks the middle of the button's place on the screen, as a player would.
    void click(const std::string& name) {
        // Each lookup guards the next: the object must be found, then have a place in the layout,
        // then be the button that the layout reports at its own centre. The last check catches a
        // button with something else on top, where a tap would land on the wrong target.
        SceneObject* o = engine.find(name);
        ASSERT_NE(o, nullptr) << name << " is not on the screen";
        const auto* placed = painter->layout().find(*o);
        ASSERT_NE(placed, nullptr) << name << " has no place on the screen";
        const float x = placed->rect.centerX(), y = placed->rect.centerY();
        ASSERT_EQ(painter->layout().buttonAt(x, y), o->getComponent<Button>())
            << name << " is covered where it is drawn";
        tap(x, y);
    }

    // Paints the screen at each aspect and checks every label under `root`: its lines fit
    // their box, at a size a player can read.
    void expectLabelsFitReadably(const SceneObject& root, const std::string& screen) {
        // The three sizes cover ratios of about 1.78, 2.17 and 1.33, so both a long phone and a
        // squarer tablet shape are tried. Painting at each size comes first because the layout and
        // the drawn text are read from that paint.
        for (auto [w, h] : {std::pair{1280, 720}, {2340, 1080}, {1024, 768}}) {
            painter->paint(w, h);
            int labels = 0;
            for (const auto& p : painter->layout().widgets()) {
                bool under = false;
                // Climbs the parents from the widget until it meets `root` or runs out, so labels
                // at any depth count, and so does `root` itself.
                for (const SceneObject* o = p.object; o && !under; o = o->parent()) under = o == &root;
                if (!under) continue;
                const auto drawn = painter->drawnText(*p.object);
                if (!drawn) continue;
                ++labels;
                const std::string where = screen + " at " + std::to_string(w) + "x" + std::to_string(h) +
                                          ": " + p.object->path();
                EXPECT_TRUE(drawn->fits) << where << " does not fit its box";
                EXPECT_GE(drawn->size, 12) << where << " is too small to read";
            }
            // Without this, a screen that drew no text at all would pass, as the loop would have
            // had nothing to check.
            EXPECT_GT(labels, 0) << screen;
        }
    }

    TempFolder folder;
};

// Each step depends on the screen the one before it opened, so the order is the player's path.
// After the mode is chosen about 8.1 seconds run before the interstitial is captured, and the
// advertisement must be gone before the weather panel underneath can be clicked.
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

TEST_F(GameScreensTest, APlayerTypesTheirNameIntoTheProfile) {
    waitForScene("MainMenu", 11);
    runSeconds(0.5);
    click("ProfileB");
    SceneObject* field = engine.find("firstNameInput");
    ASSERT_NE(field, nullptr);
    const auto* placed = painter->layout().find(*field);
    ASSERT_NE(placed, nullptr);
    tap(placed->rect.centerX(), placed->rect.centerY());
    EXPECT_TRUE(painter->wantsKeyboard());
    painter->typeText("Zoë");
    // Backspace must remove the whole of the last letter, though it takes two bytes in UTF-8:
    // "Zoë" becomes "Zo", and typing "e Ann" then gives "Zoe Ann". Removing a single byte would
    // leave a broken character in the text.
    painter->key(InterfacePainter::Key::Backspace);
    painter->typeText("e Ann");
    frame();
    screenshot("profile-typing");
    EXPECT_EQ(field->getComponent<InputField>()->text(), "Zoe Ann");
    // The typed name is drawn in the field: dark strokes on its white.
    const auto rgb = pixels();
    // The three channels add up to at most 765, so a sum under 200 accepts dark strokes and
    // rejects the white of the field.
    const auto ink = [](int r, int g, int b) { return r + g + b < 200; };
    const UiRect& r = placed->rect;
    // Samples the left half of the field only, and asks for just over 2 percent of dark pixels
    // because letters are thin.
    EXPECT_GT(shareOf(rgb, width, static_cast<int>(r.x0), static_cast<int>(r.y0),
                      static_cast<int>(r.centerX()), static_cast<int>(r.y1), ink),
              0.02);
    // Enter ends the editing, so the painter must stop asking for a keyboard.
    painter->key(InterfacePainter::Key::Enter);
    EXPECT_FALSE(painter->wantsKeyboard());
}

TEST_F(GameScreensTest, EveryLabelOfTheMenusFitsReadablyAtEveryAspect) {
    waitForScene("MainMenu", 11);
    runSeconds(0.5);
    auto* menu = engine.findObjectOfType<MainMenuManager>();
    ASSERT_NE(menu, nullptr);
    const std::vector<SceneObject*> panels = {menu->MainMenuPannel, menu->privacyPannel, menu->modePanel,
                                              menu->weatherPanel,   menu->levelPanel,    menu->levelPanelTwo,
                                              menu->settingPanel,   menu->exitPanel,     menu->spinPannel,
                                              menu->ProfilePanel};
    for (SceneObject* p : panels) ASSERT_NE(p, nullptr);
    for (SceneObject* shown : panels) {
        // Turns on one panel and turns off the rest, so that labels are measured on the panel as
        // it appears alone. No frame is run here because the label check paints for itself.
        for (SceneObject* p : panels) p->setActive(p == shown);
        if (shown != menu->ProfilePanel) {
            expectLabelsFitReadably(*shown, shown->name());
            continue;
        }
        // The profile panel holds several pages, so each is shown alone in turn. The root stays
        // the whole panel, which means labels outside the pages are checked again with every page.
        for (SceneObject* page : menu->Profile) {
            for (SceneObject* other : menu->Profile) other->setActive(other == page);
            expectLabelsFitReadably(*shown, page->name());
        }
    }
}

// Straight into the gameplay scene, the intro skipped and the driving controls up, as
// they are once the driver is in the bus.
class DrivingControlsTest : public GameScreensTest {
  protected:
    void SetUp() override {
        GameScreensTest::SetUp();
        if (HasFatalFailure()) return;
        // Loads the scene by its index and runs a frame before looking for the manager. The
        // controls then get a frame of their own once they are switched on, so the tests begin
        // with them laid out.
        engine.scenes().loadNow(3);
        frame();
        gm = engine.findObjectOfType<GameManager>();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(gm->kivoUI, nullptr);
        gm->kivoUI->setActive(true);
        frame();
    }
    // Holds the pointer on the middle of the named control for a frame.
    DriveControls holdOn(const std::string& name) {
        SceneObject* o = engine.find(name);
        // The fatal assertions of GoogleTest need a function returning void, so this one records
        // the failure and returns empty controls by hand.
        EXPECT_NE(o, nullptr) << name;
        if (!o) return {};
        const auto* placed = painter->layout().find(*o);
        EXPECT_NE(placed, nullptr) << name;
        if (!placed) return {};
        painter->pointer(true, placed->rect.centerX(), placed->rect.centerY());
        frame();
        // The controls are read while the pointer is still down, after one frame has let the press
        // reach the input. The release gets a frame too, and input must then equal the default
        // controls, so one hold cannot leak into the next.
        const DriveControls held = engine.input().drive();
        painter->pointer(false, placed->rect.centerX(), placed->rect.centerY());
        frame();
        EXPECT_EQ(engine.input().drive(), DriveControls{}) << "still driving after letting go of " << name;
        return held;
    }

    GameManager* gm = nullptr;
};

// Switches through the three control modes in one run, with a frame after each switch so that the
// new controls have a place before they are held. Left steers -1 and right steers 1.
TEST_F(DrivingControlsTest, EachControlModesOnScreenControlsDriveTheBus) {
    gm->Steering();
    frame();
    screenshot("drive-steering-wheel");
    EXPECT_EQ(holdOn("Throttle").throttle, 1);
    EXPECT_EQ(holdOn("BrakePedal").brake, 1);

    gm->Touch();
    frame();
    screenshot("drive-arrows");
    EXPECT_EQ(holdOn("Left").steer, -1);
    EXPECT_EQ(holdOn("Right").steer, 1);
    EXPECT_EQ(holdOn("Accelerate").throttle, 1);

    gm->Tilt();
    frame();
    screenshot("drive-tilt");
    EXPECT_EQ(holdOn("Tilt").steer, 0) << "held in the middle, the phone is level";
    EXPECT_EQ(holdOn("Throttle").throttle, 1);
}

// The strip of control modes: a click on the change-control button opens it, a second
// closes it, and a click on a mode shows that mode's controls and closes the strip; open
// again, it marks the mode in use.
TEST_F(DrivingControlsTest, TheControlChoiceOpensClosesAndChoosesWhereItIsDrawn) {
    // The lookup gives null while the strip has not been opened yet, so it is repeated after the
    // first click. From then on the pointer is kept, and closing is checked through the object's
    // own active flag.
    SceneObject* strip = engine.find("OptionsPanel");
    EXPECT_EQ(strip, nullptr) << "the control choice is closed while driving starts";
    click("ControlChangeButton");
    frame();
    strip = engine.find("OptionsPanel");
    ASSERT_NE(strip, nullptr);
    screenshot("control-choice");
    click("ControlChangeButton");
    frame();
    EXPECT_FALSE(strip->activeSelf());
    struct Choice {
        const char* button;
        SceneObject* shown;
    };
    const Choice choices[] = {{"TouchButton", gm->arrow}, {"TiltButton", gm->tilt}, {"SteeringButton", gm->steer}};
    for (const Choice& c : choices) {
        // Each round expects the strip to be closed when it begins, since the same button both
        // opens and closes it. The click at the end of the round restores that for the next mode.
        click("ControlChangeButton");
        frame();
        click(c.button);
        frame();
        EXPECT_FALSE(strip->activeSelf()) << c.button;
        EXPECT_TRUE(c.shown->activeSelf()) << c.button;
        // Opened again, the strip marks the mode chosen, and only that one, in green.
        click("ControlChangeButton");
        frame();
        for (const Choice& other : choices) {
            const auto* placed = painter->layout().find(*engine.find(other.button));
            ASSERT_NE(placed, nullptr);
            const auto rgb = pixels();
            const auto green = [](int r, int g, int b) { return g > 150 && r < 120 && b < 130; };
            const double share = shareOf(rgb, width, static_cast<int>(placed->rect.x0), static_cast<int>(placed->rect.y0),
                                         static_cast<int>(placed->rect.x1), static_cast<int>(placed->rect.y1), green);
            // The chosen button must be more than 30 percent green and the others under 5 percent.
            // The wide gap between the limits keeps a few stray green pixels from counting as a
            // mark.
            if (&other == &c) {
                EXPECT_GT(share, 0.3) << other.button << " is not marked after choosing it";
            } else {
                EXPECT_LT(share, 0.05) << other.button << " is marked after choosing " << c.button;
            }
        }
        click("ControlChangeButton");
        frame();
    }
}

TEST_F(DrivingControlsTest, EveryLabelOfTheDrivingInterfaceAndItsDialogsFitsReadablyAtEveryAspect) {
    expectLabelsFitReadably(*gm->kivoUI, "driving");
    for (SceneObject* p : {gm->turnRightUi, gm->turnLeftUi, gm->warningUi, gm->speedUi, gm->coinUi,
                           gm->comments.at(0)}) {
        // Each hint is shown alone and hidden again, so that it does not stay on screen for the
        // next one. The driving interface was already switched on by SetUp.
        p->setActive(true);
        expectLabelsFitReadably(*p, p->name());
        p->setActive(false);
    }
    for (SceneObject* d : {gm->pausePanel, gm->completePanel, gm->failPanel, gm->finePanel,
                           gm->driverInstruction, gm->watchAdPanel}) {
        d->setActive(true);
        expectLabelsFitReadably(*d, d->name());
        d->setActive(false);
    }
}

TEST_F(DrivingControlsTest, EveryButtonOfTheGameplayPanelsCanBePressedWhereItIsDrawn) {
    struct Panel {
        const char* name;
        SceneObject* object;
    };
    for (const Panel& p : {Panel{"pause", gm->pausePanel}, Panel{"complete", gm->completePanel},
                           Panel{"fail", gm->failPanel}, Panel{"fine", gm->finePanel},
                           Panel{"driver", gm->driverInstruction}, Panel{"watch-ad", gm->watchAdPanel}}) {
        SCOPED_TRACE(p.name);
        ASSERT_NE(p.object, nullptr);
        p.object->setActive(true);
        // Draws after the panel is switched on, since the layout lookups below need its buttons to
        // have been placed.
        draw();
        screenshot(std::string("panel-") + p.name);
        int buttons = 0;
        // Looks at the panel's direct children only, and passes over those without a button or not
        // currently shown. A panel left with none fails the count after the loop.
        for (const auto& c : p.object->children()) {
            auto* button = c->getComponent<Button>();
            if (!button || !c->activeInHierarchy()) continue;
            ++buttons;
            const auto* placed = painter->layout().find(*c);
            ASSERT_NE(placed, nullptr) << c->name();
            EXPECT_EQ(painter->layout().buttonAt(placed->rect.centerX(), placed->rect.centerY()), button)
                << c->name() << " is covered where it is drawn";
            // Inside the screen, and not hidden under the top banner's strip.
            EXPECT_GE(placed->rect.x0, 0) << c->name();
            EXPECT_LE(placed->rect.x1, static_cast<float>(width)) << c->name();
            // Here y grows upwards, so y1 is the top edge. The banner's share is 240 of 1080,
            // which leaves about 0.778 of the height: on a screen 720 high, a button must end at
            // or below 560.
            EXPECT_LE(placed->rect.y1, static_cast<float>(height) * (1 - 240.0f / 1080)) << c->name();
        }
        EXPECT_GT(buttons, 0);
        p.object->setActive(false);
    }
}

TEST_F(DrivingControlsTest, TheSteeringWheelIsDrawnTurnedAsFarAsTheKeysSteer) {
    gm->Steering();
    SceneObject* wheel = engine.find("Wheel");
    ASSERT_NE(wheel, nullptr);
    // The wheel's yellow top mark: where it is in the wheel's place, as shares of its sides.
    const auto markIn = [&](float x0, float y0, float x1, float y1) {
        const auto* placed = painter->layout().find(*wheel);
        EXPECT_NE(placed, nullptr);
        // Written as 0.0 because both returns of the lambda must deduce the same type, double.
        if (!placed) return 0.0;
        const UiRect& r = placed->rect;
        // Turns a share of a side into a pixel: on a side from 100 to 300, a share of 0.75 gives
        // 250. Working in shares keeps the sample boxes on the same part of the wheel whatever its
        // drawn size.
        const auto at = [](float a, float b, float t) { return static_cast<int>(a + (b - a) * t); };
        return shareOf(pixels(), width, at(r.x0, r.x1, x0), at(r.y0, r.y1, y0), at(r.x0, r.x1, x1),
                       at(r.y0, r.y1, y1), [](int red, int green, int blue) {
                           return red > 200 && green > 140 && blue < 110;
                       });
    };
    // A quarter turn at two thirds of the lock makes full lock 135 degrees. The mark sits about
    // 0.41 from the centre, so at full right it moves to roughly 0.5 + 0.29 = 0.79 across and 0.5
    // - 0.29 = 0.21 up, inside the box 0.70 to 0.90 by 0.10 to 0.30.
    const struct {
        float steer;
        const char* where;
        float x0, y0, x1, y1;
    } cases[] = {{0, "top", 0.44f, 0.84f, 0.56f, 0.98f},
                 // Two thirds of full lock to the right is a quarter turn clockwise.
                 {2.0f / 3, "right", 0.84f, 0.44f, 0.98f, 0.56f},
                 {-2.0f / 3, "left", 0.02f, 0.44f, 0.16f, 0.56f},
                 // At full lock the mark is still on the side the bus turns to.
                 {1, "full right, lower right", 0.70f, 0.10f, 0.90f, 0.30f},
                 {-1, "full left, lower left", 0.10f, 0.10f, 0.30f, 0.30f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        DriveControls keys;
        keys.steer = c.steer;
        engine.input().setDrive(keys);
        frame();
        EXPECT_GT(markIn(c.x0, c.y0, c.x1, c.y1), 0.1);
        // Once the wheel is turned, the top box must have lost its yellow, which rules out a
        // second mark or a wheel that was not redrawn. At zero steer the mark belongs there, so
        // the check is skipped.
        if (c.steer != 0) {
            EXPECT_LT(markIn(0.44f, 0.84f, 0.56f, 0.98f), 0.02) << "still at the top";
        }
    }
    engine.input().setDrive({});
}

TEST_F(DrivingControlsTest, TheGameplayDialogsHideABrightScreenBehindThem) {
    // A white screen behind every dialog, as a snowy street at noon is.
    ASSERT_NE(gm->steer, nullptr);
    // With white behind, any see-through part of a panel comes out lighter than its own colour. A
    // black panel at 90 percent opacity would show channels near 26 instead of 0 and miss the
    // tolerance below.
    gm->steer->getComponent<Image>()->color = {1, 1, 1, 1};
    for (SceneObject* panel : {gm->pausePanel, gm->completePanel, gm->failPanel, gm->finePanel,
                               gm->driverInstruction, gm->watchAdPanel}) {
        ASSERT_NE(panel, nullptr);
        SCOPED_TRACE(panel->name());
        panel->setActive(true);
        draw();
        const auto* placed = painter->layout().find(*panel);
        ASSERT_NE(placed, nullptr);
        const Color c = panel->getComponent<Image>()->color;
        // Converts the colour's 0 to 1 range to 0 to 255 and allows a difference of less than 6: a
        // channel of 0.2 is 51, so 46 to 56 match.
        const auto near = [](int v, float want) { return std::abs(v - want * 255) < 6; };
        const auto panelColour = [&](int r, int g, int b) { return near(r, c.r) && near(g, c.g) && near(b, c.b); };
        // A strip inside the left edge, clear of the title, the figures and the buttons.
        const UiRect& r = placed->rect;
        // The strip runs from 12 to 24 pixels inside the left edge and 10 pixels to either side of
        // the middle height.
        const int x = static_cast<int>(r.x0) + 12, y = static_cast<int>(r.centerY());
        EXPECT_GT(shareOf(pixels(), width, x, y - 10, x + 12, y + 10, panelColour), 0.95);
        panel->setActive(false);
    }
}

TEST_F(DrivingControlsTest, ThePauseButtonIsPressedWhereItIsDrawn) {
    SceneObject* pause = engine.find("PauseButton");
    ASSERT_NE(pause, nullptr);
    const auto* placed = painter->layout().find(*pause);
    ASSERT_NE(placed, nullptr);
    tap(placed->rect.centerX(), placed->rect.centerY());
    screenshot("pause-cover");
    // The pause menu comes up behind the loading cover and the ad the game shows.
    ASSERT_NE(gm->pausePanel, nullptr);
    // Waits up to 10 seconds for the panel and stops as soon as it is active. The advertisement is
    // waited out only afterwards, and the final check confirms that the menu is still up once it
    // has closed.
    for (long long i = host.framesFor(10); i > 0 && !gm->pausePanel->activeInHierarchy(); --i)
        host.runFrames(1);
    waitForAds();
    runSeconds(0.5);
    screenshot("pause");
    EXPECT_TRUE(gm->pausePanel->activeInHierarchy());
}

}  // namespace
}  // namespace bd::test
