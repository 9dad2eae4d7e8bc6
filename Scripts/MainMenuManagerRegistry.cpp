/*
 * Describes the menu class by name: each op pairs a string with a method, and each field pairs a
 * string with a data member. The description is built on the first call of typeInfo and then
 * shared by all instances. It is given pointers to members rather than one menu's data, so an
 * object is still needed to call or read through them. The strings are separate from the C++
 * names, and the compiler does not check that the two agree.
 */
#include "Scripts/MainMenuManager.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace bd {

// No set-up call is needed: whichever caller comes first builds the table, and C++ makes other
// threads wait until that initialisation has finished.
const TypeInfo& MainMenuManager::typeInfo() const {
    // Some names differ by case alone: SoundOn and Tilt are operations, soundOn and tilt are
    // fields, so the spelling must be kept exactly. DelayLoding is the one operation whose string
    // differs from its method, as it is bound to StartDelayLoding. Renaming a member in C++ leaves
    // its string unchanged, and a new member is absent from the table until a line is added here.
    static const TypeInfo info =
        TypeBuilder<MainMenuManager>("MainMenuManager")
            .op("PlayButton", &MainMenuManager::PlayButton)
            .op("BackMode", &MainMenuManager::BackMode)
            .op("ModeOne", &MainMenuManager::ModeOne)
            .op("ModeTwo", &MainMenuManager::ModeTwo)
            .op("BackWeather", &MainMenuManager::BackWeather)
            .op("SunnyDay", &MainMenuManager::SunnyDay)
            .op("NightMoon", &MainMenuManager::NightMoon)
            .op("Rain", &MainMenuManager::Rain)
            .op("Snow", &MainMenuManager::Snow)
            .op("LevelPannel", &MainMenuManager::LevelPannel)
            .op("SettingButton", &MainMenuManager::SettingButton)
            .op("Save", &MainMenuManager::Save)
            .op("ExitButton", &MainMenuManager::ExitButton)
            .op("Yes", &MainMenuManager::Yes)
            .op("No", &MainMenuManager::No)
            .op("BackProfile", &MainMenuManager::BackProfile)
            .op("Home", &MainMenuManager::Home)
            .op("Mode", &MainMenuManager::Mode)
            .op("ProfileB", &MainMenuManager::ProfileB)
            .op("AccepetButton", &MainMenuManager::AccepetButton)
            .op("SpinButton", &MainMenuManager::SpinButton)
            .op("SpinBack", &MainMenuManager::SpinBack)
            .op("OKButton", &MainMenuManager::OKButton)
            .op("SoundOn", &MainMenuManager::SoundOn)
            .op("SoundOff", &MainMenuManager::SoundOff)
            .op("Steering", &MainMenuManager::Steering)
            .op("Touch", &MainMenuManager::Touch)
            .op("Tilt", &MainMenuManager::Tilt)
            .op("CntrlSet", &MainMenuManager::CntrlSet)
            .op("Privacy", &MainMenuManager::Privacy)
            .op("MoreGame", &MainMenuManager::MoreGame)
            .op("RateUs", &MainMenuManager::RateUs)
            .op("DelayLoding", &MainMenuManager::StartDelayLoding)
            .field("MainMenuPannel", &MainMenuManager::MainMenuPannel)
            .field("ProfilePanel", &MainMenuManager::ProfilePanel)
            .field("privacyPannel", &MainMenuManager::privacyPannel)
            .field("loadingPanel", &MainMenuManager::loadingPanel)
            .field("modePanel", &MainMenuManager::modePanel)
            .field("weatherPanel", &MainMenuManager::weatherPanel)
            .field("levelPanel", &MainMenuManager::levelPanel)
            .field("levelPanelTwo", &MainMenuManager::levelPanelTwo)
            .field("settingPanel", &MainMenuManager::settingPanel)
            .field("exitPanel", &MainMenuManager::exitPanel)
            .field("spinPannel", &MainMenuManager::spinPannel)
            .field("spinRollPanel", &MainMenuManager::spinRollPanel)
            .field("spinCongratePanel", &MainMenuManager::spinCongratePanel)
            .field("soundOn", &MainMenuManager::soundOn)
            .field("soundOFF", &MainMenuManager::soundOFF)
            .field("steer", &MainMenuManager::steer)
            .field("arrow", &MainMenuManager::arrow)
            .field("tilt", &MainMenuManager::tilt)
            .field("coinText", &MainMenuManager::coinText)
            .field("dimondText", &MainMenuManager::dimondText)
            .field("totalCash", &MainMenuManager::totalCash)
            .field("progressSlider", &MainMenuManager::progressSlider)
            .field("progressText", &MainMenuManager::progressText)
            .field("progressSliderTwo", &MainMenuManager::progressSliderTwo)
            .field("progressTextTwo", &MainMenuManager::progressTextTwo)
            .build();
    // The reference stays valid after the call because info has static storage; the caller does
    // not own it.
    return info;
}

}  // namespace bd
