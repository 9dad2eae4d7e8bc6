#include <array>
#include <tuple>

#include "Scripts/GameManager.h"
#include "Scripts/SavedKeys.h"
#include "content/ButtonShortcuts.h"
#include "content/GamePlayParts.h"
#include "content/MiniMap.h"
#include "content/PanelToggle.h"
#include "content/ScreenLayout.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/DriverViews.h"
#include "platform/kits/Speedometer.h"
#include "platform/media/SoundSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace bd {

namespace {

constexpr std::array<const char*, kBusCount> kPaintFields = {"carOneBtn", "carTwoBtn",
                                                             "carThreeBtn", "carFourBtn"};
constexpr int kPaintButtons = 4;
constexpr std::array<const char*, kBusCount> kPaintOps = {
    "ChangeTexture", "ChangeCarTwoTextures", "ChangeCarThreeTextures", "ChangeCarFourTextures"};
constexpr int kHorns = 3;

SceneObject& panel(SceneObject& parent, std::string name, bool shown,
                   Color tint = {0, 0, 0, 0.6f}) {
    SceneObject& o = addObject(parent, std::move(name));
    o.setActive(shown);
    o.addComponent<Image>().color = tint;
    return o;
}

Text& label(SceneObject& parent, std::string name, std::string text) {
    return addObject(parent, std::move(name)).addComponent<Text>(std::move(text));
}

// A button with its caption. Bound later to whatever operation its scene part gives it.
Button& button(SceneObject& parent, std::string name, std::string caption) {
    SceneObject& o = addObject(parent, std::move(name));
    o.addComponent<Image>();
    o.addComponent<Text>(std::move(caption));
    return o.addComponent<Button>();
}

// The driving controls: the three control widgets, the speedometer and the options.
void addDrivingControls(GamePlayBuild& build, SceneObject& canvas) {
    GameManager& gm = build.gm;
    SceneObject& ui = panel(canvas, "kivoUI", false, {0, 0, 0, 0});
    gm.kivoUI = &ui;
    gm.steer = &panel(ui, "steer", true, {1, 1, 1, 1});
    SceneObject& arrows = panel(ui, "arrow", false, {1, 1, 1, 1});
    for (const char* a : {"Left", "Right", "Accelerate", "Brake"}) button(arrows, a, a);
    gm.arrow = &arrows;
    gm.tilt = &panel(ui, "tilt", false, {1, 1, 1, 1});

    Text& kmh = label(ui, "KMHtext", "0");
    auto& meter = kmh.object().addComponent<Speedometer>();
    meter.label = &kmh;
    meter.gear = &label(kmh.object(), "Gear", "");
    button(ui, "PauseButton", "Pause").addOnClick(gm, "PauseGame");
    for (int h = 0; h < kHorns; ++h)
        button(ui, "HornButton" + std::to_string(h), "Horn").addOnClick(gm, "PlayHorn", h);
    button(ui, "LeftMirrorButton", "Left mirror").addOnClick(gm, "LeftMirror");
    button(ui, "RightMirrorButton", "Right mirror").addOnClick(gm, "RightMirror");
    button(ui, "InteriorMirrorButton", "Interior mirror").addOnClick(gm, "InteriorMiror");
    button(ui, "SoundOnButton", "Music on").addOnClick(gm, "SoundOn");
    button(ui, "SoundOffButton", "Music off").addOnClick(gm, "SoundOff");
    button(ui, "HeadLightOnButton", "Lights on").addOnClick(gm, "HeadLightOn");
    button(ui, "HeadLightOffButton", "Lights off").addOnClick(gm, "HeadLightOff");
    Button& controlChoice = button(ui, "ControlChangeButton", "Change control");
    // The chase view or the driver's seat.
    if (DriverViews* views = gm.cameraFocus ? gm.cameraFocus->getComponent<DriverViews>() : nullptr)
        button(ui, "ViewButton", "View").addOnClick(*views, "ToggleView");

    // The control-mode choice: the change-control button opens the strip and closes it
    // again; choosing a mode switches to it and closes the strip. (The game's own toggle,
    // ControlChang, flips the stored mode without changing the controls on the screen, so
    // no button a player sees is bound to it.)
    SceneObject& options = panel(ui, "OptionsPanel", false);
    auto& strip = canvas.addComponent<PanelToggle>();
    strip.panel = &options;
    controlChoice.addOnClick(strip, "Toggle");
    for (const auto& [name, caption, op, controls] : {std::tuple{"SteeringButton", "Steering wheel", "Steering", gm.steer},
                                                      std::tuple{"TouchButton", "Buttons", "Touch", gm.arrow},
                                                      std::tuple{"TiltButton", "Tilt", "Tilt", gm.tilt}}) {
        Button& choice = button(options, name, caption);
        choice.addOnClick(gm, op);
        choice.addOnClick(strip, "Close");
        // Marked as in use while its controls are on the screen.
        strip.choices.push_back(&choice.object());
        strip.shown.push_back(controls);
    }

    // The paint buttons of each bus, shown for the bus that is taken.
    std::array<SceneObject**, kBusCount> fields = {&gm.carOneBtn, &gm.carTwoBtn, &gm.carThreeBtn,
                                                   &gm.carFourBtn};
    for (std::size_t b = 0; b < kBusCount; ++b) {
        SceneObject& paints = panel(ui, kPaintFields[b], false);
        for (int p = 0; p < kPaintButtons; ++p)
            button(paints, "Paint" + std::to_string(p), "Paint").addOnClick(gm, kPaintOps[b], p);
        *fields[b] = &paints;
    }
}

void addStopPanels(GamePlayBuild& build, SceneObject& canvas) {
    GameManager& gm = build.gm;
    Button& take = button(canvas, "pickVihcle", "Take this bus");
    take.addOnClick(gm, "PickVihcles");
    gm.pickVihcle = &take.object();
    gm.pickVihcle->setActive(false);
    gm.doorBtn = &button(canvas, "doorBtn", "Open door").object();
    gm.doorBtn->setActive(false);
    gm.doorCloseBtn = &button(canvas, "doorCloseBtn", "Close door").object();
    gm.doorCloseBtn->setActive(false);
    gm.coinUi = &panel(canvas, "coinUi", false);
    label(*gm.coinUi, "Label", "+ Ticket");
    // The fare drops in as the pop-up shows.
    addSound(*gm.coinUi, "CoinSound", "Coins", 0.8).playOnAwake = true;
    const char* remarks[] = {"Thanks for the ride!", "Smooth driving!", "Right on time!"};
    for (int i = 0; i < 3; ++i) {
        SceneObject& c = panel(canvas, entryName("comments", i), false);
        label(c, "Label", remarks[i]);
        gm.comments.push_back(&c);
    }
}

void addRoutePanels(GamePlayBuild& build, SceneObject& canvas) {
    GameManager& gm = build.gm;
    // Where the route prompts show, and drawn before them: a turn prompt is up for a second
    // only, and a driver on the wrong side who is just then told to turn sees the turn.
    build.wrongSideUi = &panel(canvas, "wrongSideUi", false);
    label(*build.wrongSideUi, "Label", "Wrong side: keep right");
    struct Instruction {
        const char* field;
        SceneObject** target;
        const char* text;
    };
    for (const Instruction& i : {Instruction{"turnRightUi", &gm.turnRightUi, "Turn right ahead"},
                                 Instruction{"turnLeftUi", &gm.turnLeftUi, "Turn left ahead"},
                                 Instruction{"warningUi", &gm.warningUi, "Destination ahead"},
                                 Instruction{"speedUi", &gm.speedUi, "Speed limit ahead"}}) {
        *i.target = &panel(canvas, i.field, false);
        label(**i.target, "Label", i.text);
    }
    gm.txt = &panel(canvas, "txt", false);
    gm.displayText = &label(*gm.txt, "displayText", "");
}

void addMenus(GamePlayBuild& build, SceneObject& canvas) {
    GameManager& gm = build.gm;
    SceneObject& wallet = panel(canvas, "Wallet", true);
    gm.coin.push_back(&label(wallet, entryName("coin", 0), "0"));
    gm.dimond.push_back(&label(wallet, entryName("dimond", 0), "0"));

    Button& skip = button(canvas, "skipButton", "Skip");
    skip.addOnClick(gm, "Skip");
    gm.skipButton = &skip.object();
    gm.skipButton->setActive(false);
    gm.driverInstruction = &panel(canvas, "driverInstruction", false);
    label(*gm.driverInstruction, "Label", "Change your driver?");
    button(*gm.driverInstruction, "YesButton", "Yes").addOnClick(gm, "Yes");
    button(*gm.driverInstruction, "NoButton", "No").addOnClick(gm, "No");

    // The maps under the dialogues: a paused game's menu covers them.
    for (int b = 0; b < kBusCount; ++b) {
        SceneObject& map = addInactive(canvas, entryName("miniMapRender", b));
        map.addComponent<RawImage>();
        auto& kit = map.addComponent<MiniMap>();
        const auto at = static_cast<std::size_t>(b);
        kit.bus = at < gm.kivoCars.size() ? gm.kivoCars[at] : nullptr;
        // The stop under the bus's arrow, so the arrow shows on a bus that has reached it.
        SceneObject& stop = map.addChild("Stop");
        stop.addComponent<LayoutRect>(Anchoring::box(0.5f, 0.5f, 0, 0, 16, 16));
        stop.addComponent<Image>().color = {0.9f, 0.2f, 0.2f, 1};
        kit.stopMarker = &stop;
        SceneObject& arrow = map.addChild("Bus");
        // 60 m of ground from its tail to its point (the map shows 400 m in 200 units):
        // longer, its point read as the bus, half a block ahead of it.
        arrow.addComponent<LayoutRect>(Anchoring::box(0.5f, 0.5f, 0, 0, 30, 30));
        setSprite(arrow, "map_bus");
        kit.marker = &arrow;
        gm.miniMapRender.push_back(&map);
    }

    gm.pausePanel = &panel(canvas, "pausePanel", false);
    label(*gm.pausePanel, "Label", "Paused");
    button(*gm.pausePanel, "ResumeButton", "Resume").addOnClick(gm, "ResumeGame");
    button(*gm.pausePanel, "HomeButton", "Home").addOnClick(gm, "Home");
    button(*gm.pausePanel, "RestartButton", "Restart").addOnClick(gm, "RestartGame");

    gm.completePanel = &panel(canvas, "completePanel", false);
    label(*gm.completePanel, "Label", "Level complete!");
    gm.coin.push_back(&label(*gm.completePanel, entryName("coin", 1), "0"));
    button(*gm.completePanel, "NextButton", "Next");
    button(*gm.completePanel, "HomeButton", "Home").addOnClick(gm, "Home");

    gm.failPanel = &panel(canvas, "failPanel", false);
    label(*gm.failPanel, "Label", "Level failed");
    button(*gm.failPanel, "RestartButton", "Restart").addOnClick(gm, "RestartGame");
    button(*gm.failPanel, "HomeButton", "Home").addOnClick(gm, "Home");

    gm.finePanel = &panel(canvas, "finePanel", false);
    label(*gm.finePanel, "Label", "Speeding fine");
    addObject(*gm.finePanel, "screenshotImage").addComponent<RawImage>();
    label(*gm.finePanel, "speedText", "");
    button(*gm.finePanel, "PayFineButton", "Pay fine");
    button(*gm.finePanel, "PayFineShowButton", "Watch an ad instead");
    gm.watchAdPanel = &panel(canvas, "watchAdPanel", false);
    label(*gm.watchAdPanel, "Label", "Watch an ad to clear the fine");
    button(*gm.watchAdPanel, "WatchAdButton", "Watch");

    // Last, so that they cover everything else.
    gm.loadingPanel = &panel(canvas, "loadingPanel", false, {0, 0, 0, 1});
    label(*gm.loadingPanel, "Label", "Loading...");
    gm.blackTranstion = &panel(canvas, "blackTranstion", false, {0, 0, 0, 1});
}

// Esc (the pad's Start) resumes on the pause menu and pauses while driving; L (the pad's X)
// switches the lights on and off.
void addKeyShortcuts(GamePlayBuild& build, SceneObject& canvas) {
    const auto buttonOf = [&canvas](std::string_view name) {
        SceneObject* o = canvas.findDescendant(name);
        return o ? o->getComponent<Button>() : nullptr;
    };
    auto& keys = canvas.addComponent<ButtonShortcuts>();
    keys.add(DriveAction::Pause, {buttonOf("ResumeButton"), buttonOf("PauseButton")});
    GameManager& gm = build.gm;
    keys.add(DriveAction::ToggleLights,
             [&gm, on = buttonOf("HeadLightOnButton"), off = buttonOf("HeadLightOffButton")] {
                 Button* b = gm.isHeadlightOn ? off : on;
                 return b && b->pressable() ? b : nullptr;
             });
}

}  // namespace

void buildInterface(GamePlayBuild& build) {
    SceneObject& canvas = build.scene.createRoot("Canvas");
    addDrivingControls(build, canvas);
    addStopPanels(build, canvas);
    addRoutePanels(build, canvas);
    addMenus(build, canvas);
    addKeyShortcuts(build, canvas);
    layOutGamePlay(build, canvas);
}

}  // namespace bd
