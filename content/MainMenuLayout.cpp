/*
 * Gives the built main menu its positions, sizes, sprites and colours. layOutMainMenu is the one
 * entry: it prepares the sprites and the canvas, passes the manager to a helper per panel, and
 * lays out the exit and privacy panels itself. Widgets are found mostly by the names the builders
 * gave them, so a rename there has to be repeated here. It must run once, after the panels and
 * also the profile and spin contents exist, since most panel pointers and many lookups are
 * dereferenced without a check.
 */
#include <string>
#include <vector>

#include "Scripts/MainMenuManager.h"
#include "Scripts/SavedKeys.h"
#include "content/InterfaceSprites.h"
#include "content/MainMenuParts.h"
#include "content/ScreenLayout.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

// Where the main menu's widgets are on the screen. Every full-screen panel has its title
// at the top, a way back in the top left, the player's balances in the top right, and its
// choices as large cards in the middle.

namespace bd {

namespace {

constexpr Color kPill{0, 0, 0, 0.45f};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGreen{0.25f, 0.75f, 0.35f, 1};

// The first two numbers choose the anchor point on the parent, 1 being its top or right edge, so
// negative offsets from there lead inward.
const Anchoring kTitle = at(0.5f, 1, 0, -300, 1100, 120);
const Anchoring kBack = at(0, 1, 150, -300, 220, kFinger);
const Anchoring kTopRight = at(1, 1, -200, -300, 300, 90);
// Both balances are 90 high and their offsets differ by 110 (-300 and -410), which leaves 20
// between them.
const Anchoring kSecondTopRight = at(1, 1, -200, -410, 300, 90);

// Searches the whole subtree, so a bare name also reaches nested widgets, such as "coinReward"
// inside the prize panel. Callers that dereference the result at once rely on the builders having
// made the widget.
SceneObject* child(SceneObject& parent, const std::string& name) {
    return parent.findDescendant(name);
}

// A balance: a dark pill with the coin or diamond beside the number.
void balance(SceneObject* label, const char* icon) {
    if (!label) return;
    styleLabel(*label, kWhite, kPill);
    // Each call adds a new child, so a second pass over the same label would leave it with two
    // icons.
    SceneObject& picture = label->addChild("Icon");
    setSprite(picture, icon);
    place(picture, at(0, 0.5f, 48, 0, 64, 64));
}

// Does nothing for a null button or one without an Image, so a lookup can be passed in directly.
void green(SceneObject* button) {
    if (auto* image = button ? button->getComponent<Image>() : nullptr) image->color = kGreen;
}

// The home panel also holds the player card, which buildProfileContents adds after the panel is
// built; running before that step would dereference a missing "PlayerCard". The card's name labels
// have index 1 because the profile summary takes index 0 of both lists first.
void layOutHome(MainMenuManager& menu) {
    SceneObject& main = *menu.MainMenuPannel;
    placeAll(main, {{"Title", at(0.5f, 1, 0, -310, 900, 140)},
                    {"coinText[0]", kSecondTopRight},
                    {"dimondText[0]", kTopRight},
                    {"PlayButton", at(0.5f, 0.5f, 0, -60, 560, 200)},
                    {"PlayerCard", at(0, 1, 340, -350, 580, 180)},
                    {"PlayerCard/Panel4Avatars", at(0, 0.5f, 100, 0, 160, 160)},
                    {"PlayerCard/firstNameMain[1]", Anchoring{0, 0.5f, 1, 1, 200, 0, -20, -15}},
                    {"PlayerCard/lastNameMain[1]", Anchoring{0, 0, 1, 0.5f, 200, 15, -20, 0}},
                    {"PlayerCard/ProfileButton", at(0, 0, 300, -78, 340, kFinger)}});
    styleLabel(*child(main, "Title"), {1, 0.85f, 0.3f, 1});
    styleLabel(*child(main, "PlayerCard"), kWhite, kPill);
    balance(child(main, "coinText[0]"), "coin");
    balance(child(main, "dimondText[0]"), "diamond");
    green(child(main, "PlayButton"));
    std::vector<SceneObject*> row;
    for (const char* name : {"ProfileB", "SpinButton", "SettingButton", "MoreGame", "RateUs", "ExitButton"})
        row.push_back(child(main, name));
    // Six columns for six names keep them in one row; a seventh name needs a higher column count
    // or it starts a second row.
    placeGrid(row, 6, 270, kFinger, 40, 0, -400);
}

void layOutSettings(MainMenuManager& menu) {
    SceneObject& settings = *menu.settingPanel;
    // "soundOn" and "soundOFF" share one place because they are two faces of one control:
    // addSettings hides the first, so just one shows as built.
    placeAll(settings, {{"Title", kTitle},
                        {"soundOn", at(0.5f, 0, -300, 100, 440, kFinger)},
                        {"soundOFF", at(0.5f, 0, -300, 100, 440, kFinger)},
                        {"Steering", at(0.5f, 0.5f, -450, -40, 380, 300)},
                        {"Touch", at(0.5f, 0.5f, 0, -40, 380, 300)},
                        {"Tilt", at(0.5f, 0.5f, 450, -40, 380, 300)},
                        {"Steering/steer", at(0.5f, 1, 0, 0, 200, 56)},
                        {"Touch/arrow", at(0.5f, 1, 0, 0, 200, 56)},
                        {"Tilt/tilt", at(0.5f, 1, 0, 0, 200, 56)},
                        {"Save", at(0.5f, 0, 300, 100, 400, kFinger)},
                        {"SteeringFeelCaption", at(0.5f, 0, -660, 258, 260, 60)},
                        {"SteeringFeel", at(0.5f, 0, -300, 258, 440, kFinger)},
                        {"TrafficButton", at(0.5f, 0, 300, 258, 400, kFinger)},
                        {"Panel6Avatars", at(0, 0, 110, 110, 140, 140)}});
    const char* cards[][2] = {{"Steering", "control_wheel"}, {"Touch", "control_arrows"}, {"Tilt", "control_tilt"}};
    for (const auto& c : cards) setSprite(*child(settings, c[0]), c[1]);
    // These are the labels inside the cards, not the cards; "Tilt" and "tilt" differ by letter
    // case alone.
    for (const char* marker : {"steer", "arrow", "tilt"}) styleLabel(*child(settings, marker), kWhite, kGreen);
    green(child(settings, "Save"));
}

void layOutSpin(MainMenuManager& menu) {
    SceneObject& spin = *menu.spinPannel;
    // The roll panel and the prize panel overlap in the middle, which works while one of them is
    // hidden, as the prize panel is when built.
    placeAll(spin, {{"Title", kTitle},
                    {"coinText[1]", kTopRight},
                    {"SpinBack", kBack},
                    {"Panel7Avatars", at(0, 0, 110, 110, 140, 140)},
                    {"spinRollPanel", at(0.5f, 0.5f, 0, -170, 800, 720)},
                    {"spinRollPanel/wheel", at(0.5f, 0.5f, 0, 70, 480, 480)},
                    {"spinRollPanel/pointer", at(0.5f, 0.5f, 0, 320, 70, 90)},
                    {"spinRollPanel/timerText", at(0.5f, 0, 0, 160, 600, 50)},
                    {"spinRollPanel/spinButton", at(0.5f, 0, 0, 68, 320, kFinger)},
                    {"spinCongratePanel", at(0.5f, 0.5f, 0, -120, 800, 480)},
                    // The message, the prize won with its coin, and the way on.
                    {"spinCongratePanel/Message", at(0.5f, 1, 0, -80, 700, 90)},
                    {"spinCongratePanel/coinReward", at(0.5f, 0.5f, 0, 10, 360, 120)},
                    {"spinCongratePanel/OKButton", at(0.5f, 0, 0, 90, 320, kFinger)}});
    balance(child(spin, "coinText[1]"), "coin");
    balance(child(spin, "coinReward"), "coin");
    styleLabel(*child(spin, "Message"), {1, 0.85f, 0.3f, 1});
    green(child(spin, "OKButton"));
    // Alpha 0 removes this panel's own tint, so the wheel stands directly on the spin panel's
    // background. The check covers a missing Image; the panel itself has to exist.
    if (auto* roll = child(spin, "spinRollPanel")->getComponent<Image>()) roll->color = {0, 0, 0, 0};
    green(child(spin, "spinButton"));
}

void layOutModes(MainMenuManager& menu) {
    SceneObject& modes = *menu.modePanel;
    // Each progress row sits under its mode's card: a card centred at -60 and 480 high ends at
    // -300, and the row, centred at -360 and 80 high, begins at -320.
    placeAll(modes, {{"Title", kTitle},
                     {"dimondText[1]", kTopRight},
                     {"BackMode", kBack},
                     {"Panel5Avatars", at(0, 0, 110, 110, 140, 140)},
                     {"ModeOne", at(0.5f, 0.5f, -380, -60, 600, 480)},
                     {"ModeTwo", at(0.5f, 0.5f, 380, -60, 600, 480)},
                     {"progressSliderRow", at(0.5f, 0.5f, -380, -360, 600, 80)},
                     {"progressSliderTwoRow", at(0.5f, 0.5f, 380, -360, 600, 80)}});
    balance(child(modes, "dimondText[1]"), "diamond");
    setSprite(*child(modes, "ModeOne"), "mode_city");
    setSprite(*child(modes, "ModeTwo"), "mode_offroad");
    for (const char* row : {"progressSliderRow", "progressSliderTwoRow"}) {
        SceneObject& r = *child(modes, row);
        // Child 0 is the slider and child 1 the percentage, in the order progressRow adds them.
        // The split at 0.75 gives the slider 450 of the row's 600 and the number 150.
        place(*r.child(0), Anchoring::stretch(0, 0, 0.75f, 1));
        place(*r.child(1), Anchoring::stretch(0.75f, 0, 1, 1));
    }
}

void layOutWeather(MainMenuManager& menu) {
    SceneObject& weather = *menu.weatherPanel;
    placeAll(weather, {{"Title", kTitle}, {"BackWeather", kBack}});
    const char* cards[][2] = {{"SunnyDay", "weather_sunny"}, {"NightMoon", "weather_night"},
                              {"Rain", "weather_rain"}, {"Snow", "weather_snow"}};
    // Cells follow the order of `cards`, so reordering that table moves the cards on the screen.
    std::vector<SceneObject*> row;
    for (const auto& c : cards) {
        SceneObject& card = *child(weather, c[0]);
        setSprite(card, c[1]);
        row.push_back(&card);
    }
    placeGrid(row, 4, 380, 440, 40, 0, -80);
}

// Serves both level panels, whose way back has a different name in each. Level buttons are not
// looked up by name: each remaining direct child of the panel becomes a grid cell, in the order
// buildList added them. An extra heading or button in such a panel must be skipped at the top of
// the loop, or it takes a cell.
void layOutLevels(SceneObject& panel, const char* back) {
    placeAll(panel, {{"Title", kTitle}, {back, kBack}});
    std::vector<SceneObject*> grid;
    for (const auto& c : panel.children()) {
        if (c->name() == "Title" || c->name() == back) continue;
        grid.push_back(c.get());
        // The lock's word under the caption, the completion mark in the corner.
        for (const auto& mark : c->children()) {
            if (mark->name() == "Lock") {
                place(*mark, at(0.5f, 0, 0, 32, 220, 44));
            } else {
                // Whatever is not "Lock" is taken for the completion mark, whose name depends on
                // list and level, such as "select[0]" or "selectTwo[0]". The first level's button
                // has a mark but no lock.
                place(*mark, at(1, 1, -50, -22, 110, 44));
                styleLabel(*mark, kWhite, kGreen);
            }
        }
    }
    placeGrid(grid, 5, 300, 160, 36, 0, -70);
}

void layOutProfile(MainMenuManager& menu) {
    SceneObject& profile = *menu.ProfilePanel;
    placeAll(profile, {{"Title", kTitle},
                       {"BackProfile", kBack},
                       {"Home", at(1, 1, -150, -300, 220, kFinger)},
                       {"Mode", at(1, 0, -170, 100, 260, kFinger)}});
    // Null pages are skipped here, and the index checks further down do the same for a list
    // shorter than six.
    for (SceneObject* page : menu.Profile) {
        if (!page) continue;
        // The pages can share one place because buildProfileContents leaves just the first of them
        // active.
        place(*page, at(0.5f, 0.5f, 0, -160, 1500, 640));
        for (const auto& c : page->children()) {
            // Comparing direct children limits this to the page's own heading; the profile panel
            // has a "Title" as well.
            if (c->name() == "Title") place(*c, at(0.5f, 1, 0, -50, 1000, 90));
            // rfind at position 0 is a prefix test, so it covers "proNext" and "proNext2" to
            // "proNext5"; "proSave" takes the same spot on the last page.
            if (c->name().rfind("proNext", 0) == 0 || c->name() == "proSave")
                place(*c, at(0.5f, 0, 0, 70, 380, kFinger));
            // Dark text, since inputField gives these fields a white background.
            if (c->name().find("Input") != std::string::npos) styleLabel(*c, {0.1f, 0.1f, 0.1f, 1});
        }
    }
    // The names and the age in fields under the page's title; the two genders side by side.
    const std::pair<std::size_t, Placement> fields[] = {
        {0, {"firstNameInput", at(0.5f, 1, 0, -180, 700, kFinger)}},
        {0, {"lastNameInput", at(0.5f, 1, 0, -320, 700, kFinger)}},
        {1, {"ageInput", at(0.5f, 1, 0, -180, 400, kFinger)}},
        {2, {"Female", at(0.5f, 0.5f, -230, 20, 400, 140)}},
        {2, {"Male", at(0.5f, 0.5f, 230, 20, 400, 140)}},
    };
    for (const auto& [page, where] : fields) {
        if (page < menu.Profile.size() && menu.Profile[page]) placeAll(*menu.Profile[page], {where});
    }
    // The pickers' choices, with their pictures.
    struct Picker {
        // Index into menu.Profile; 5, the company page, also selects the wider cells below.
        std::size_t page;
        // Base of the button names: "AvatarSelect" with index 2 gives "AvatarSelect[2]".
        const char* field;
        // Start of the sprite name, completed by the same index, so that button gets "avatar_2".
        const char* sprite;
        // Has to match the number of choices buildProfileContents makes; one added there gets no
        // picture or cell until this is raised.
        int count;
        int columns;
    };
    for (const Picker& p : {Picker{3, "AvatarSelect", "avatar_", 6, 6}, Picker{4, "flagSelect", "flag_", 6, 6},
                            Picker{5, "ForceSelect", "badge_", 4, 4}}) {
        if (p.page >= menu.Profile.size() || !menu.Profile[p.page]) continue;
        std::vector<SceneObject*> cells;
        for (int i = 0; i < p.count; ++i) {
            SceneObject* b = child(*menu.Profile[p.page], menuEntryName(p.field, i));
            // A missing button is left out and the later ones move up, so the grid has no hole.
            if (!b) continue;
            setSprite(*b, p.sprite + std::to_string(i));
            cells.push_back(b);
        }
        // The companies' names are longer than the flags' and wrap: their cards are wider.
        placeGrid(cells, p.columns, p.page == 5 ? 280 : 200, 220, 30, 0, p.page == 5 ? 110 : 30);
    }
    if (menu.Profile.size() > 5 && menu.Profile[5]) {
        placeAll(*menu.Profile[5], {{"Summary", at(0.5f, 0, 0, 200, 1000, 150)},
                                    {"Summary/Panel3Avatars", at(0, 0.5f, 80, 0, 140, 140)},
                                    {"Summary/firstNameMain[0]", Anchoring{0, 0.5f, 0.6f, 1, 170, 0, 0, 0}},
                                    {"Summary/lastNameMain[0]", Anchoring{0, 0, 0.6f, 0.5f, 170, 0, 0, 0}},
                                    {"Summary/AgeText", Anchoring{0.6f, 0, 1, 1, 0, 0, -20, 0}}});
        // marker() makes these images fill their parent, here the whole summary, so they are
        // brought down to the same 140 square as Panel3Avatars.
        for (SceneObject* a : menu.Avatar) {
            if (a) place(*a, at(0, 0.5f, 80, 0, 140, 140));
        }
    }
    // The avatar and flag pages each hold one avatar display, "Panel1Avatars" and "Panel2Avatars",
    // and the prefix test below finds either. The size is checked before indexing, so a shorter
    // list yields null instead of an out-of-range read.
    for (SceneObject* page : {menu.Profile.size() > 3 ? menu.Profile[3] : nullptr,
                              menu.Profile.size() > 4 ? menu.Profile[4] : nullptr}) {
        if (!page) continue;
        for (const auto& c : page->children()) {
            if (c->name().rfind("Panel", 0) == 0) place(*c, at(0, 1, 100, -60, 110, 110));
        }
    }
}

}  // namespace

void layOutMainMenu(MainMenuBuild& build) {
    MainMenuManager& menu = build.menu;
    addInterfaceSprites(build.canvas.engine());
    makeCanvas(build.canvas);
    layOutHome(menu);
    layOutSettings(menu);
    layOutSpin(menu);
    layOutModes(menu);
    layOutWeather(menu);
    // The two level lists are the only panels that may be absent; the others are dereferenced
    // straight away.
    if (menu.levelPanel) layOutLevels(*menu.levelPanel, "LevelBack");
    if (menu.levelPanelTwo) layOutLevels(*menu.levelPanelTwo, "LevelBackTwo");
    layOutProfile(menu);

    SceneObject& exit = *menu.exitPanel;
    // The answers stand 230 to either side of the centre; at 380 wide they leave 80 between them.
    placeAll(exit, {{"Question", at(0.5f, 0.5f, 0, 130, 1200, 120)},
                    {"Yes", at(0.5f, 0.5f, -230, -90, 380, kFinger)},
                    {"No", at(0.5f, 0.5f, 230, -90, 380, kFinger)}});
    SceneObject& privacy = *menu.privacyPannel;
    placeAll(privacy, {{"Notice", at(0.5f, 0.5f, 0, 130, 1300, 200)},
                       {"Privacy", at(0.5f, 0.5f, -260, -120, 440, kFinger)},
                       {"AccepetButton", at(0.5f, 0.5f, 260, -120, 440, kFinger)}});
    green(child(privacy, "AccepetButton"));
}

}  // namespace bd
