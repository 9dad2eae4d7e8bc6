#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/MissingRefs.h"
#include "Scripts/SavedKeys.h"
#include "platform/core/Behaviour.h"

namespace bd {

class InputField;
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
    // Player profile: the six pages, the three inputs, where the names and age show, and
    // the ticks and highlights of each choice (MainMenuManagerProfile.cpp).
    std::vector<SceneObject*> Profile;
    InputField* firstNameInput = nullptr;
    InputField* lastNameInput = nullptr;
    InputField* ageInput = nullptr;
    std::vector<Text*> firstNameMain, lastNameMain;
    Text* AgeText = nullptr;
    std::vector<SceneObject*> GenderTick, AvatarTick, Avatar;
    std::vector<SceneObject*> Panel1Avatars, Panel2Avatars, Panel3Avatars, Panel4Avatars,
        Panel5Avatars, Panel6Avatars, Panel7Avatars;
    std::vector<std::vector<SceneObject*>*> profileAvtarPanels;  // built at creation
    std::vector<SceneObject*> FlagSelection, companySelect;
    // Spin wheel (MainMenuManagerSpin.cpp).
    SceneObject* spinButton = nullptr;
    Text* timerText = nullptr;
    SceneObject* wheel = nullptr;
    std::vector<int> cashPrizes;
    Text* coinReward = nullptr;
    float spinDuration = 4;
    bool isSpinning = false;
    std::int64_t nextSpinTime = 0;  // local date-time, in calendar ticks

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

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

    // Player profile.
    void OpenProfile();
    void ProfileButton();
    void proNext();
    void proNext2();
    void proNext3();
    void proNext4();
    void proNext5();
    void proSave();
    void Female();
    void Male();
    void AvatarSelect(int AIndex);
    void flagSelect(int FIndex);
    void ForceSelect(int FIndex);
    void OnNameChanged(const std::string& newName);
    void OnNameChangedLast(const std::string& newName);
    void OnNameChangedAge(const std::string& newAges);
    Sequence Delay();

    // Spin wheel.
    void OnSpinButton();
    Sequence SpinWheel();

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
    void setControl(int code, bool steering, bool touch, bool tilting);
    void showWeatherPanel();
    void showProgress();
    // Profile and spin steps of creation and start-up.
    void buildProfileAvatarPanels();
    void restoreProfile();
    void restoreNamesAndWireInputs();
    void loadNextSpinTime();
    void updateSpinCountdown();
    void showProfilePage(int page, bool shown);
    void showProfilePageFour();
    void showEntry(const std::vector<SceneObject*>& list, int index, const char* field);
    void showOnly(const std::vector<SceneObject*>& list, int index, const char* field);

    MissingRefs missing_{"MainMenuManager"};
};

// The label text of a progress fraction: value × 100 in single precision, rounded to the
// nearest whole number with ties to even, then "%".
std::string progressPercentText(float value);

}  // namespace bd
