#pragma once

#include <string>
#include <vector>

#include "Scripts/MissingRefs.h"
#include "Scripts/SavedKeys.h"
#include "platform/core/Behaviour.h"

namespace bd {

class SceneObject;
class Slider;
class Text;

// The controller of the main menu: it decides which panel greets each arrival, moves
// between the panels, stores the mode, weather, sound and control choices as they are
// made, opens the links, and covers the screen while an interstitial is asked for.
class MainMenuManager : public Behaviour {
  public:
    static constexpr const char* ProgressKey = keys::LevelProgress;
    static constexpr const char* ProgressKeyTwo = keys::LevelProgressTwo;

    // Where the three links lead.
    static constexpr const char* kPrivacyPolicyUrl = "https://busdrive.example/privacy-policy";
    static constexpr const char* kDeveloperPageUrl = "market://search?q=pub:Busdrive+Studio";
    static constexpr const char* kStorePageUrl = "market://details?id=example.busdrive";

    // Panels.
    SceneObject* MainMenuPannel = nullptr;
    SceneObject* ProfilePanel = nullptr;
    SceneObject* privacyPannel = nullptr;
    SceneObject* loadingPanel = nullptr;
    SceneObject* modePanel = nullptr;
    SceneObject* weatherPanel = nullptr;
    SceneObject* levelPanel = nullptr;
    SceneObject* levelPanelTwo = nullptr;
    SceneObject* settingPanel = nullptr;
    SceneObject* exitPanel = nullptr;
    SceneObject* spinPannel = nullptr;
    SceneObject* spinRollPanel = nullptr;
    SceneObject* spinCongratePanel = nullptr;
    // Settings controls and the markers of the control mode in force.
    SceneObject* soundOn = nullptr;
    SceneObject* soundOFF = nullptr;
    SceneObject* steer = nullptr;
    SceneObject* arrow = nullptr;
    SceneObject* tilt = nullptr;
    // Balances.
    std::vector<Text*> coinText, dimondText;
    int totalCash = 0;
    // Progress of each mode.
    Slider* progressSlider = nullptr;
    Text* progressText = nullptr;
    Slider* progressSliderTwo = nullptr;
    Text* progressTextTwo = nullptr;

    void onCreate() override;
    void onStart() override;

    // Navigation.
    void PlayButton();
    void BackMode();
    void ModeOne();
    void ModeTwo();
    void BackWeather();
    void SunnyDay();
    void NightMoon();
    void Rain();
    void Snow();
    void LevelPannel();
    void SettingButton();
    void Save();
    void ExitButton();
    void Yes();
    void No();
    void BackProfile();
    void Home();
    void Mode();
    void ProfileB();
    void AccepetButton();
    void SpinButton();
    void SpinBack();
    void OKButton();

    // Settings and links.
    void SoundOn();
    void SoundOff();
    void Steering();
    void Touch();
    void Tilt();
    void CntrlSet();
    void Privacy();
    void MoreGame();
    void RateUs();

    // Progress labels: the fraction as a whole percentage, ties to even.
    void UpdateText(float value);
    void UpdateTextTwo(float value);

    // The loading covers. Each shows `loadingPanel` for 8 s of game time and asks for an
    // interstitial halfway; `DelayLoding` only covers, and nothing starts it but a binding.
    Sequence DelayLodingInter();
    Sequence DelayRewarded();
    Sequence DelayLoding();
    // Starts `DelayLoding`, for a button.
    void StartDelayLoding();

    const TypeInfo& typeInfo() const override;

  private:
    // The cover-and-interstitial sequence that every loading cover of the menu shares;
    // `finalStep` runs after the cover is hidden, none for no step.
    using FinalStep = void (MainMenuManager::*)();
    Sequence coverWithInterstitial(FinalStep finalStep);
    void show(SceneObject* object, bool shown, const char* field);
    void chooseMode(int code);
    void chooseWeather(int code);
    void enterPanel();
    void showPrivacyOnce();
    void showProfileWhenNoneSaved();
    void restoreSound();
    void playMusic(bool on);
    void setControl(int code, bool steering, bool touch, bool tilting);
    void showWeatherPanel();
    void showProgress();

    MissingRefs missing_{"MainMenuManager"};
};

// The label text of a progress fraction: value × 100 in single precision, rounded to the
// nearest whole number with ties to even, then "%".
std::string progressPercentText(float value);

}  // namespace bd
