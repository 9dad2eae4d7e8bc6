/*
 * Creates the main menu's panels with their labels and buttons, and stores pointers to them in the
 * MainMenuManager and, where both need them, the LevelManager. Three entry functions work on one
 * shared MainMenuBuild. Their order matters: panels are drawn in the order they join the canvas,
 * and balance labels are numbered in the order they are built, so buildMenuPanels has to precede
 * buildPlayPanels. No positions are set here; layOutMainMenu later finds the widgets by the names
 * given in this code.
 */
#include "Scripts/LevelManager.h"
#include "Scripts/MainMenuManager.h"
#include "Scripts/SavedKeys.h"
#include "content/DrivingOptions.h"
#include "content/LoadingCover.h"
#include "content/MainMenuParts.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

// The panels of the main menu. Every panel starts hidden: the controller's arrival rules
// decide which one greets the player. Buttons are named after the operation they call.

namespace bd {

namespace {

// The index is the list's size before the label is added, so name and position agree: the home
// panel's coin label becomes "coinText[0]" and the spin panel's, built later, "coinText[1]". The
// layout looks up these exact names in their panels, so swapping the calls would break it.
Text& balance(SceneObject& parent, std::vector<Text*>& list, const char* field) {
    Text& label = menuLabel(parent, menuEntryName(field, static_cast<int>(list.size())), "0");
    list.push_back(&label);
    return label;
}

// A control-mode button with its marker, shown while that mode is in force.
SceneObject& controlButton(SceneObject& settings, MainMenuManager& menu, const char* operation,
                           const char* caption, const char* marker) {
    SceneObject& button = menuButton(settings, operation, caption, menu, operation).object();
    menuLabel(button, marker, "In use");
    // Returns the marker, not the button, so the manager's steer, arrow and tilt refer to the "In
    // use" labels and can be hidden while the buttons stay. The label was added just above, so the
    // search finds it.
    return *button.findDescendant(marker);
}

void addSettings(MainMenuBuild& build) {
    MainMenuManager& menu = build.menu;
    SceneObject& settings = menuPanel(build.canvas, "settingPanel", false);
    menu.settingPanel = &settings;
    menuLabel(settings, "Title", "Settings");
    // As the scene has them: sound on, so the control offered is the one that turns it off.
    menu.soundOn = &menuButton(settings, "soundOn", "Music on", menu, "SoundOn").object();
    menu.soundOn->setActive(false);
    menu.soundOFF = &menuButton(settings, "soundOFF", "Music off", menu, "SoundOff").object();
    menu.steer = &controlButton(settings, menu, "Steering", "Steering wheel", "steer");
    menu.arrow = &controlButton(settings, menu, "Touch", "Buttons", "arrow");
    menu.tilt = &controlButton(settings, menu, "Tilt", "Tilt", "tilt");
    // With these two hidden, the steering wheel is the mode marked as in use when the menu is
    // built.
    menu.arrow->setActive(false);
    menu.tilt->setActive(false);
    menuButton(settings, "Save", "Save", menu, "Save");

    // Beside the game's own settings: the steering's response and traffic on the roads.
    auto& options = build.canvas.addComponent<DrivingOptions>();
    menuLabel(settings, "SteeringFeelCaption", "Steering");
    options.steering = &settings.addChild("SteeringFeel").addComponent<Slider>();
    // This button calls DrivingOptions, not the menu manager like the other buttons here.
    options.traffic = &menuButton(settings, "TrafficButton", "Traffic: on", options, "ToggleTraffic");
    // The caption is a Text on the button's own object, so it is fetched from there and not from a
    // child.
    options.trafficText = options.traffic->object().getComponent<Text>();
}

void addSpin(MainMenuBuild& build) {
    MainMenuManager& menu = build.menu;
    SceneObject& spin = menuPanel(build.canvas, "spinPannel", false);
    menu.spinPannel = &spin;
    menuLabel(spin, "Title", "Daily spin");
    balance(spin, menu.coinText, "coinText");
    // Active from the start, unlike the prize panel. Both are inside the hidden spin panel, so
    // when that opens, the wheel's side is what appears.
    menu.spinRollPanel = &menuPanel(spin, "spinRollPanel", true);
    SceneObject& prize = menuPanel(spin, "spinCongratePanel", false);
    menu.spinCongratePanel = &prize;
    menuLabel(prize, "Message", "Congratulations!");
    // Belongs to the prize panel and shows only with it, while "SpinBack" is on the spin panel
    // itself.
    menuButton(prize, "OKButton", "OK", menu, "OKButton");
    menuButton(spin, "SpinBack", "Back", menu, "SpinBack");
}

// The row is named after its slider, as in "progressSliderRow", which the layout uses to place it.
// The slider must be added first and the label second, because layOutModes takes them by position.
SceneObject& progressRow(SceneObject& parent, const char* slider, const char* text) {
    SceneObject& row = parent.addChild(std::string(slider) + "Row");
    // The mode's progress, shown, not set by the player.
    row.addChild(slider).addComponent<Slider>().interactable = false;
    menuLabel(row, text, "0%");
    return row;
}

}  // namespace

// Has to run before buildProfileContents, which dereferences the home, settings and spin panels to
// add the player card and avatar places.
void buildMenuPanels(MainMenuBuild& build) {
    MainMenuManager& menu = build.menu;
    SceneObject& main = menuPanel(build.canvas, "MainMenuPannel", false);
    menu.MainMenuPannel = &main;
    menuLabel(main, "Title", "Bus Drive");
    balance(main, menu.coinText, "coinText");
    balance(main, menu.dimondText, "dimondText");
    menuButton(main, "PlayButton", "Play", menu, "PlayButton");
    menuButton(main, "ProfileB", "Profile", menu, "ProfileB");
    menuButton(main, "SpinButton", "Daily spin", menu, "SpinButton");
    menuButton(main, "SettingButton", "Settings", menu, "SettingButton");
    menuButton(main, "MoreGame", "More games", menu, "MoreGame");
    menuButton(main, "RateUs", "Rate us", menu, "RateUs");
    menuButton(main, "ExitButton", "Exit", menu, "ExitButton");

    addSettings(build);

    // Added after the home and settings panels, so the question is drawn over them.
    SceneObject& exit = menuPanel(build.canvas, "exitPanel", false);
    menu.exitPanel = &exit;
    menuLabel(exit, "Question", "Leave the game?");
    menuButton(exit, "Yes", "Yes", menu, "Yes");
    menuButton(exit, "No", "No", menu, "No");

    addSpin(build);
}

void buildPlayPanels(MainMenuBuild& build) {
    MainMenuManager& menu = build.menu;
    SceneObject& modes = menuPanel(build.canvas, "modePanel", false);
    menu.modePanel = &modes;
    menuLabel(modes, "Title", "Choose a mode");
    // Becomes "dimondText[1]", the name the layout expects here, because the home panel has
    // already taken index 0.
    balance(modes, menu.dimondText, "dimondText");
    menuButton(modes, "ModeOne", "City", menu, "ModeOne");
    SceneObject& city = progressRow(modes, "progressSlider", "progressText");
    // progressRow returns the row, while the manager needs the components inside it, so they are
    // fetched by the names just passed in.
    menu.progressSlider = city.findDescendant("progressSlider")->getComponent<Slider>();
    menu.progressText = city.findDescendant("progressText")->getComponent<Text>();
    menuButton(modes, "ModeTwo", "Off-road", menu, "ModeTwo");
    SceneObject& offRoad = progressRow(modes, "progressSliderTwo", "progressTextTwo");
    menu.progressSliderTwo = offRoad.findDescendant("progressSliderTwo")->getComponent<Slider>();
    menu.progressTextTwo = offRoad.findDescendant("progressTextTwo")->getComponent<Text>();
    menuButton(modes, "BackMode", "Back", menu, "BackMode");

    SceneObject& weather = menuPanel(build.canvas, "weatherPanel", false);
    menu.weatherPanel = &weather;
    // Both behaviours point at the same panel; if it is ever rebuilt, both pointers have to be
    // updated.
    build.levels.weatherPanel = &weather;
    menuLabel(weather, "Title", "Choose the weather");
    menuButton(weather, "SunnyDay", "Sunny day", menu, "SunnyDay");
    menuButton(weather, "NightMoon", "Night", menu, "NightMoon");
    menuButton(weather, "Rain", "Rain", menu, "Rain");
    menuButton(weather, "Snow", "Snow", menu, "Snow");
    menuButton(weather, "BackWeather", "Back", menu, "BackWeather");
}

void buildOverlayPanels(MainMenuBuild& build) {
    MainMenuManager& menu = build.menu;
    // The profile's own contents come with the profile; the panel and its ways out are the
    // menu's.
    SceneObject& profile = menuPanel(build.canvas, "ProfilePanel", false);
    // buildProfileContents attaches its pages through this pointer, so it has to be set before
    // that runs.
    menu.ProfilePanel = &profile;
    menuLabel(profile, "Title", "Your profile");
    menuButton(profile, "BackProfile", "Back", menu, "BackProfile");
    menuButton(profile, "Home", "Home", menu, "Home");
    menuButton(profile, "Mode", "Play", menu, "Mode");

    SceneObject& privacy = menuPanel(build.canvas, "privacyPannel", false);
    menu.privacyPannel = &privacy;
    menuLabel(privacy, "Notice", "We respect your privacy. Read how we use your data.");
    menuButton(privacy, "Privacy", "Privacy policy", menu, "Privacy");
    menuButton(privacy, "AccepetButton", "Accept", menu, "AccepetButton");

    // One cover for the menu's waits and the move to character selection.
    SceneObject& loading = buildLoadingCover(build.canvas, "loadingPanel");
    // The cover joins the canvas after the profile and privacy panels and is therefore drawn over
    // them; built earlier, it would leave them showing on top.
    menu.loadingPanel = &loading;
    // Sharing the object means the percentage starts again from 0 whichever behaviour shows it.
    build.levels.loadingPanel = &loading;
}

}  // namespace bd
