#include <string>
#include <vector>

#include "Scripts/GameManager.h"
#include "content/GamePlayParts.h"
#include "content/InterfaceSprites.h"
#include "content/ScreenLayout.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

// Where the gameplay interface sits, as a phone driving game has it: the steering on the
// left thumb, the pedals on the right, the speed between them at the bottom; along the top,
// below the strip a top banner takes, the wallet, the control choice, the bus's switches
// and pause; the mirrors and the map under the wallet, the paint swatches down the right,
// prompts in the middle and the panels as dialogs over it all.

namespace bd {

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kPill{0, 0, 0, 0.5f};
constexpr Color kGreen{0.25f, 0.75f, 0.35f, 1};
constexpr Color kYellow{0.95f, 0.75f, 0.2f, 1};
constexpr Color kClear{0, 0, 0, 0};
// Dialogs are opaque: a bright street behind must not show through their text.
constexpr Color kDialog{0.08f, 0.1f, 0.16f, 1};
constexpr Color kSignBlue{0.1f, 0.33f, 0.72f, 1};

SceneObject* find(SceneObject& parent, const std::string& name) { return parent.findDescendant(name); }

void tint(SceneObject* o, Color c) {
    if (auto* image = o ? o->getComponent<Image>() : nullptr) image->color = c;
}

// A container that covers the screen and shows nothing itself, so the controls inside it
// can sit anywhere and the world shows between them.
void clearContainer(SceneObject& o) {
    place(o, filling());
    tint(&o, kClear);
}

void pedals(SceneObject& parent) {
    SceneObject& gas = parent.addChild("Throttle");
    makeTouchControl(gas, TouchControl::Role::Throttle, "pedal_gas");
    place(gas, at(1, 0, -160, 200, 200, 300));
    SceneObject& brake = parent.addChild("BrakePedal");
    makeTouchControl(brake, TouchControl::Role::Brake, "pedal_brake");
    place(brake, at(1, 0, -400, 150, 240, 190));
}

void drivingControls(GameManager& gm) {
    if (gm.steer) {
        clearContainer(*gm.steer);
        SceneObject& wheel = gm.steer->addChild("Wheel");
        makeTouchControl(wheel, TouchControl::Role::SteeringWheel, "steering_wheel");
        place(wheel, at(0, 0, 260, 250, 400, 400));
        pedals(*gm.steer);
    }
    if (gm.arrow) {
        clearContainer(*gm.arrow);
        struct Arrow {
            const char* name;
            TouchControl::Role role;
            const char* sprite;
            Anchoring where;
        };
        for (const Arrow& a : {Arrow{"Left", TouchControl::Role::SteerLeft, "arrow_left", at(0, 0, 170, 170, 220, 220)},
                               Arrow{"Right", TouchControl::Role::SteerRight, "arrow_right", at(0, 0, 430, 170, 220, 220)},
                               Arrow{"Accelerate", TouchControl::Role::Throttle, "pedal_gas", at(1, 0, -160, 200, 200, 300)},
                               Arrow{"Brake", TouchControl::Role::Brake, "pedal_brake", at(1, 0, -400, 150, 240, 190)}}) {
            if (SceneObject* o = find(*gm.arrow, a.name)) {
                makeTouchControl(*o, a.role, a.sprite);
                place(*o, a.where);
            }
        }
    }
    if (gm.tilt) {
        clearContainer(*gm.tilt);
        SceneObject& phone = gm.tilt->addChild("Tilt");
        makeTouchControl(phone, TouchControl::Role::Tilt, "tilt_phone");
        place(phone, at(0, 0, 330, 200, 480, 300));
        pedals(*gm.tilt);
    }
}

void hud(GameManager& gm) {
    SceneObject& ui = *gm.kivoUI;
    place(ui, filling());
    // Every button a finger's width (kFinger) at least, a little apart.
    placeAll(ui, {{"KMHtext", at(0.5f, 0, 0, 120, 200, 200)},
                  {"PauseButton", at(1, 1, -87, -300, kFinger, kFinger)},
                  // Between the wallet and the map, not under the map.
                  {"OptionsPanel", at(0.5f, 1, -105, -300, 560, kFinger + 14)},
                  {"ControlChangeButton", at(1, 1, -227, -300, kFinger, kFinger)},
                  // Both buttons of a switch stay up, so each has a place of its own.
                  {"SoundOnButton", at(1, 1, -507, -300, kFinger, kFinger)},
                  {"SoundOffButton", at(1, 1, -367, -300, kFinger, kFinger)},
                  {"LeftMirrorButton", at(0, 1, 113, -444, kFinger, kFinger)},
                  {"RightMirrorButton", at(0, 1, 253, -444, kFinger, kFinger)},
                  {"InteriorMirrorButton", at(0, 1, 393, -444, kFinger, kFinger)},
                  {"ViewButton", at(0, 1, 533, -444, kFinger, kFinger)},
                  {"HeadLightOnButton", at(0, 1, 673, -444, kFinger, kFinger)},
                  {"HeadLightOffButton", at(0, 1, 813, -444, kFinger, kFinger)}});
    if (SceneObject* kmh = find(ui, "KMHtext")) {
        setSprite(*kmh, "speedometer");
        styleLabel(*kmh, kWhite);
        // Under the number, inside the dial: "R" while reversing.
        if (SceneObject* gear = find(*kmh, "Gear")) {
            place(*gear, at(0.5f, 0, 0, 40, 60, 44));
            styleLabel(*gear, {1, 0.55f, 0.2f, 1});
        }
    }
    struct Icon {
        const char* name;
        const char* sprite;
    };
    for (const Icon& i : {Icon{"PauseButton", "pause"}, Icon{"ControlChangeButton", "control_change"},
                          Icon{"SoundOnButton", "music_on"}, Icon{"SoundOffButton", "music_off"},
                          Icon{"HeadLightOnButton", "lights_on"}, Icon{"HeadLightOffButton", "lights_off"},
                          Icon{"LeftMirrorButton", "mirror_left"}, Icon{"RightMirrorButton", "mirror_right"},
                          Icon{"InteriorMirrorButton", "mirror_interior"}}) {
        if (SceneObject* o = find(ui, i.name)) setSprite(*o, i.sprite);
    }
    for (int h = 0; h < 3; ++h) {
        if (SceneObject* horn = find(ui, "HornButton" + std::to_string(h))) {
            setSprite(*horn, "horn");
            place(*horn, at(1, 0, -290 - 140.0f * static_cast<float>(h), 430, kFinger, kFinger));
        }
    }
    if (SceneObject* options = find(ui, "OptionsPanel")) {
        std::vector<SceneObject*> row;
        for (const auto& c : options->children()) row.push_back(c.get());
        placeGrid(row, 3, 176, kFinger, 14);
    }
    // The paint swatches of each bus, in a row under the switches on the right, each in
    // the paint it puts on.
    SceneObject* const panels[] = {gm.carOneBtn, gm.carTwoBtn, gm.carThreeBtn, gm.carFourBtn};
    for (int bus = 0; bus < 4; ++bus) {
        SceneObject* panel = panels[bus];
        if (!panel) continue;
        place(*panel, at(1, 1, -297, -444, 4 * kFinger + 3 * 14, kFinger));
        tint(panel, kClear);
        std::vector<SceneObject*> swatches;
        for (const auto& c : panel->children()) swatches.push_back(c.get());
        for (std::size_t i = 0; i < swatches.size(); ++i) {
            place(*swatches[i], at(0, 0.5f, kFinger / 2 + (kFinger + 14) * static_cast<float>(i), 0, kFinger, kFinger));
            tint(swatches[i], busPaintColor(bus, static_cast<int>(i)));
            if (auto* caption = swatches[i]->getComponent<Text>()) caption->color = {0, 0, 0, 0};
        }
    }
}

// A panel in the middle with its title at the top and its buttons side by side below.
void dialog(SceneObject* panel, float width, float height) {
    if (!panel) return;
    // A little below the middle, clear of the top row of the interface.
    place(*panel, at(0.5f, 0.5f, 0, -100, width, height));
    tint(panel, kDialog);
    std::vector<SceneObject*> buttons;
    for (const auto& c : panel->children()) {
        if (c->name() == "Label") {
            place(*c, Anchoring{0, 1, 1, 1, 40, -130, -40, -30});
            styleLabel(*c, kWhite);
        } else if (c->getComponent<Text>() && !c->getComponent<Image>()) {
            // A figure in the middle, with room above it for a caption under the title.
            place(*c, Anchoring{0, 0.5f, 1, 0.5f, 40, -20, -40, 80});
            styleLabel(*c, {1, 0.85f, 0.3f, 1});
        } else {
            buttons.push_back(c.get());
        }
    }
    const float w = 300, gap = 30;
    const float across = static_cast<float>(buttons.size()) * w + static_cast<float>(buttons.size() - 1) * gap;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const float x = -across / 2 + w / 2 + static_cast<float>(i) * (w + gap);
        place(*buttons[i], at(0.5f, 0, x, 90, w, kFinger));
        // The way on is green, the others the menu's yellow.
        tint(buttons[i], i == 0 ? kGreen : kYellow);
    }
}

// A prompt above the controls: a dark pill with its line in white.
void prompt(SceneObject* panel, const Anchoring& where, Color text = kWhite) {
    if (!panel) return;
    place(*panel, where);
    for (const auto& c : panel->children()) {
        place(*c, filling(10));
        styleLabel(*c, text);
    }
}

// A turn prompt is up a second only, so it looks like the direction sign a driver knows:
// opaque road-sign blue, with the turn's arrow at its side, where the other prompts show.
void turnSign(SceneObject* panel, bool right, const Anchoring& where) {
    if (!panel) return;
    prompt(panel, where);
    tint(panel, kSignBlue);
    constexpr float kArrow = 92, kMargin = 9;
    if (SceneObject* line = find(*panel, "Label")) {
        Anchoring beside = filling(10);
        (right ? beside.offsetMaxX : beside.offsetMinX) += (right ? -1 : 1) * (kArrow + kMargin);
        place(*line, beside);
    }
    SceneObject& arrow = panel->addChild("Arrow");
    setSprite(arrow, right ? "arrow_right" : "arrow_left");
    const float fromEdge = kMargin + kArrow / 2;
    place(arrow, at(right ? 1.0f : 0.0f, 0.5f, right ? -fromEdge : fromEdge, 0, kArrow, kArrow));
}

}  // namespace

void layOutGamePlay(GamePlayBuild& build, SceneObject& canvas) {
    GameManager& gm = build.gm;
    addInterfaceSprites(build.scene.engine());
    makeCanvas(canvas);
    drivingControls(gm);
    hud(gm);

    placeAll(canvas, {{"Wallet", at(0, 1, 310, -300, 520, 90)},
                      {"pickVihcle", at(0.5f, 0, 0, 380, 560, 130)},
                      {"doorBtn", at(0.5f, 0, 0, 380, 460, 130)},
                      {"doorCloseBtn", at(0.5f, 0, 0, 380, 460, 130)},
                      // In the second row, between the switches on the left and the paint
                      // swatches on the right.
                      {"skipButton", at(0.5f, 1, 190, -444, 240, kFinger)}});
    if (SceneObject* wallet = find(canvas, "Wallet")) {
        tint(wallet, kClear);
        const char* icons[] = {"coin", "diamond"};
        for (std::size_t i = 0; i < wallet->childCount() && i < 2; ++i) {
            SceneObject& pill = *wallet->child(i);
            // The icon stands left of the pill, so a long number never runs into it.
            Anchoring where = Anchoring::stretch(i == 0 ? 0.0f : 0.52f, 0, i == 0 ? 0.48f : 1.0f, 1);
            where.offsetMinX += 80;
            place(pill, where);
            styleLabel(pill, kWhite, kPill);
            SceneObject& icon = pill.addChild("Icon");
            setSprite(icon, icons[i]);
            place(icon, at(0, 0.5f, -42, 0, 64, 64));
        }
    }
    for (SceneObject* b : {gm.pickVihcle, gm.doorBtn, gm.doorCloseBtn}) tint(b, kGreen);
    if (gm.skipButton) tint(gm.skipButton, kYellow);

    // Prompts and pop-ups, above the controls.
    // Below the second row of switches, between the horns and the steering; the subtitles
    // over the gauge, between the steering and the pedals.
    const Anchoring routePrompt = at(0.5f, 1, 0, -570, 640, 110);
    for (SceneObject* p : {gm.warningUi, gm.speedUi}) prompt(p, routePrompt);
    turnSign(gm.turnRightUi, true, routePrompt);
    turnSign(gm.turnLeftUi, false, routePrompt);
    prompt(gm.coinUi, at(0.5f, 1, 0, -680, 460, 100));
    // Where the route prompts show: the subtitles of the dispatch talk, heard as the bus
    // leaves the depot, are below it.
    // It stays up while the bus is on the wrong side, often nose to nose with a car that
    // stops it: see-through, so that car shows under it.
    prompt(build.wrongSideUi, routePrompt, kYellow);
    tint(build.wrongSideUi, {0.45f, 0.05f, 0.05f, 0.3f});
    for (SceneObject* c : gm.comments) prompt(c, at(0.5f, 1, 0, -785, 640, 100));
    prompt(gm.txt, at(0.5f, 0, 0, 340, 640, 120));

    // As tall as what they hold: a title over a row of buttons.
    dialog(gm.driverInstruction, 900, 340);
    dialog(gm.pausePanel, 1100, 360);
    dialog(gm.completePanel, 1100, 560);
    // The figure in the middle is the cash balance, the level's pay added: say so above it.
    if (gm.coin.size() > 1 && gm.coin[1]) {
        SceneObject& caption = gm.coin[1]->object().addChild("Caption");
        caption.addComponent<Text>("Your cash");
        place(caption, Anchoring{0, 1, 1, 1, 0, 0, 0, 60});
        styleLabel(caption, kWhite);
    }
    dialog(gm.failPanel, 1000, 360);
    dialog(gm.watchAdPanel, 1000, 360);
    if (SceneObject* fine = gm.finePanel) {
        // Under the top row of the interface, which a taller panel would run into.
        place(*fine, at(0.5f, 0.5f, 0, -160, 1200, 660));
        tint(fine, kDialog);
        placeAll(*fine, {{"Label", Anchoring{0, 1, 1, 1, 40, -110, -40, -25}},
                         {"screenshotImage", at(0.5f, 0.5f, 0, 60, 480, 270)},
                         {"speedText", at(0.5f, 0, 0, 215, 1000, 60)},
                         {"PayFineButton", at(0.5f, 0, -270, 100, 480, kFinger)},
                         {"PayFineShowButton", at(0.5f, 0, 270, 100, 480, kFinger)}});
        styleLabel(*find(*fine, "Label"), kWhite);
        styleLabel(*find(*fine, "speedText"), {1, 0.85f, 0.3f, 1});
        // The measured speed is a bare number: its unit beside it.
        SceneObject& unit = find(*fine, "speedText")->addChild("Unit");
        unit.addComponent<Text>("km/h");
        place(unit, at(0.5f, 0.5f, 100, 0, 160, 60));
        styleLabel(unit, {1, 0.85f, 0.3f, 1});
    }
    for (std::size_t b = 0; b < gm.miniMapRender.size(); ++b) {
        // Top, right of the middle (where the road meets the horizon), between the left
        // column of switches and the right one, below the banner and clear of the wheel and
        // the prompts.
        if (gm.miniMapRender[b]) place(*gm.miniMapRender[b], at(0, 1, 1240, -370, 200, 200));
    }
    if (gm.loadingPanel) {
        for (const auto& c : gm.loadingPanel->children()) {
            place(*c, at(0.5f, 0.5f, 0, 0, 900, 130));
            styleLabel(*c, kWhite);
        }
    }
}

}  // namespace bd
