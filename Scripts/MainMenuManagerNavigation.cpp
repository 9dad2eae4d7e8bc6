#include "Scripts/MainMenuManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PreferenceStore.h"

// Panel navigation. The steps run in the order listed, because a panel may carry
// behaviours that act as it is switched on or off.

namespace bd {

void MainMenuManager::PlayButton() {
    show(MainMenuPannel, false, "MainMenuPannel");
    show(modePanel, true, "modePanel");
}

void MainMenuManager::BackMode() {
    show(modePanel, false, "modePanel");
    show(MainMenuPannel, true, "MainMenuPannel");
}

// Hiding the mode panel in the same step that starts the cover keeps a second tap from
// starting it again.
void MainMenuManager::chooseMode(int code) {
    prefs(engine()).setInt(keys::Mode, code);
    show(modePanel, false, "modePanel");
    startSequence(DelayLodingInter());
}

void MainMenuManager::ModeOne() {
    chooseMode(mode::City);
}
void MainMenuManager::ModeTwo() {
    chooseMode(mode::OffRoad);
}

void MainMenuManager::BackWeather() {
    show(weatherPanel, false, "weatherPanel");
    show(modePanel, true, "modePanel");
}

void MainMenuManager::chooseWeather(int code) {
    prefs(engine()).setInt(keys::Wather, code);
    show(weatherPanel, false, "weatherPanel");
    LevelPannel();
}

// A sunny day opens the level list at once; the others cover the open list while an
// interstitial is asked for.
void MainMenuManager::SunnyDay() {
    chooseWeather(weather::Day);
}

void MainMenuManager::NightMoon() {
    chooseWeather(weather::Night);
    startSequence(DelayRewarded());
}

void MainMenuManager::Rain() {
    chooseWeather(weather::Rain);
    startSequence(DelayRewarded());
}

void MainMenuManager::Snow() {
    chooseWeather(weather::Snow);
    startSequence(DelayRewarded());
}

void MainMenuManager::LevelPannel() {
    if (prefs(engine()).getInt(keys::Mode, 0) == mode::City) {
        show(levelPanel, true, "levelPanel");
    } else {
        show(levelPanelTwo, true, "levelPanelTwo");
    }
}

void MainMenuManager::SettingButton() {
    show(settingPanel, true, "settingPanel");
}

// Settings are stored as they change; closing the panel writes nothing.
void MainMenuManager::Save() {
    show(settingPanel, false, "settingPanel");
}

void MainMenuManager::ExitButton() {
    show(exitPanel, true, "exitPanel");
    show(MainMenuPannel, false, "MainMenuPannel");
}

void MainMenuManager::Yes() {
    engine().application().quit();
}

void MainMenuManager::No() {
    show(exitPanel, false, "exitPanel");
    show(MainMenuPannel, true, "MainMenuPannel");
}

void MainMenuManager::BackProfile() {
    show(ProfilePanel, false, "ProfilePanel");
    show(MainMenuPannel, true, "MainMenuPannel");
}

void MainMenuManager::Home() {
    show(MainMenuPannel, true, "MainMenuPannel");
    show(modePanel, false, "modePanel");
    show(ProfilePanel, false, "ProfilePanel");
}

void MainMenuManager::Mode() {
    show(modePanel, true, "modePanel");
    show(MainMenuPannel, false, "MainMenuPannel");
    show(ProfilePanel, false, "ProfilePanel");
}

void MainMenuManager::ProfileB() {
    show(modePanel, false, "modePanel");
    show(MainMenuPannel, false, "MainMenuPannel");
    show(ProfilePanel, true, "ProfilePanel");
}

void MainMenuManager::AccepetButton() {
    show(privacyPannel, false, "privacyPannel");
    show(ProfilePanel, true, "ProfilePanel");
}

void MainMenuManager::SpinButton() {
    show(MainMenuPannel, false, "MainMenuPannel");
    show(spinPannel, true, "spinPannel");
}

void MainMenuManager::SpinBack() {
    show(MainMenuPannel, true, "MainMenuPannel");
    show(spinPannel, false, "spinPannel");
}

void MainMenuManager::OKButton() {
    show(spinCongratePanel, false, "spinCongratePanel");
    show(spinRollPanel, true, "spinRollPanel");
}

}  // namespace bd
