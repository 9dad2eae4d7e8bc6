#include "Scripts/MainMenuManager.h"

#include <cmath>
#include <cstdio>

#include "AdsManager/AdmobAdManager.h"
#include "Scripts/BackGroundMusic.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleKit.h"
#include "platform/media/SoundSource.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace bd {

// Creation. The entry panel is decided here, before any behaviour of the scene starts, so
// that start-up only adds the privacy notice and the profile over it.
void MainMenuManager::onCreate() {
    buildProfileAvatarPanels();
    setTexts(dimondText, std::to_string(prefs(engine()).getInt(keys::Dimond, 0)));
    enterPanel();
    showProgress();
}

void MainMenuManager::onStart() {
    CntrlSet();
    totalCash = prefs(engine()).getInt(keys::TotalCash, 0);
    setTexts(coinText, std::to_string(totalCash));
    loadNextSpinTime();
    showPrivacyOnce();
    showProfileWhenNoneSaved();
    restoreProfile();
    restoreNamesAndWireInputs();
    restoreSound();
}

// "CharachterBack" is tested first: when both flags are up, only it is consumed and
// "profile" waits for the next arrival.
void MainMenuManager::enterPanel() {
    PreferenceStore& store = prefs(engine());
    if (store.getInt(keys::CharachterBack, 0) == 1) {
        LevelPannel();
        show(ProfilePanel, false, "ProfilePanel");
        store.setInt(keys::CharachterBack, 0);
    } else if (store.getInt(keys::Profile, 0) == 1) {
        show(ProfilePanel, false, "ProfilePanel");
        show(MainMenuPannel, true, "MainMenuPannel");
        store.setInt(keys::Profile, 0);
    } else {
        show(ProfilePanel, true, "ProfilePanel");
    }
}

// Written at the first showing, so the notice comes up once whether or not it is accepted.
void MainMenuManager::showPrivacyOnce() {
    PreferenceStore& store = prefs(engine());
    if (store.hasKey(keys::Privacy)) {
        show(privacyPannel, false, "privacyPannel");
        return;
    }
    show(privacyPannel, true, "privacyPannel");
    show(ProfilePanel, false, "ProfilePanel");
    store.setInt(keys::Privacy, 1);
}

// A player who never saved a profile is asked for one on every arrival; the restore of a
// saved profile's choices belongs to the profile and joins here.
void MainMenuManager::showProfileWhenNoneSaved() {
    if (!prefs(engine()).hasKey(keys::ProSave)) show(ProfilePanel, true, "ProfilePanel");
}

// "music" latches once the player has switched the sound off; until then every visit
// starts with the sound on.
void MainMenuManager::restoreSound() {
    PreferenceStore& store = prefs(engine());
    if (store.getInt(keys::Music, 0) == 0) store.setInt(keys::Sound, 1);
    const int sound = store.getInt(keys::Sound, 0);
    if (sound != 0 && sound != 1) return;  // leaves the switch as the scene has it
    show(soundOn, sound == 0, "soundOn");
    show(soundOFF, sound == 1, "soundOFF");
    switchMenuMusic(sound == 1, missing_);
}

void MainMenuManager::showProgress() {
    PreferenceStore& store = prefs(engine());
    const float city = store.getFloat(ProgressKey, 0);
    if (missing_.has(progressSlider, "progressSlider")) progressSlider->value = city;
    UpdateText(city);
    const float offRoad = store.getFloat(ProgressKeyTwo, 0);
    if (missing_.has(progressSliderTwo, "progressSliderTwo")) progressSliderTwo->value = offRoad;
    UpdateTextTwo(offRoad);
}

std::string progressPercentText(float value) {
    const float scaled = value * 100.0f;
    // A fraction that is no number shows as none done rather than as text nobody reads.
    if (!std::isfinite(scaled)) return "0%";
    // The default rounding mode sends ties to the even neighbour; -0 reads as 0.
    const float whole = std::nearbyint(scaled) + 0.0f;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f%%", static_cast<double>(whole));
    return buf;
}

void MainMenuManager::UpdateText(float value) {
    if (missing_.has(progressText, "progressText"))
        progressText->setText(progressPercentText(value));
}

void MainMenuManager::UpdateTextTwo(float value) {
    if (missing_.has(progressTextTwo, "progressTextTwo"))
        progressTextTwo->setText(progressPercentText(value));
}

void MainMenuManager::show(SceneObject* object, bool shown, const char* field) {
    if (missing_.has(object, field)) object->setActive(shown);
}

// Settings.

void MainMenuManager::SoundOn() {
    prefs(engine()).setInt(keys::Sound, 1);
    show(soundOn, false, "soundOn");
    show(soundOFF, true, "soundOFF");
    switchMenuMusic(true, missing_);
}

void MainMenuManager::SoundOff() {
    PreferenceStore& store = prefs(engine());
    store.setInt(keys::Sound, 0);
    store.setInt(keys::Music, 1);
    show(soundOn, true, "soundOn");
    show(soundOFF, false, "soundOFF");
    switchMenuMusic(false, missing_);
}

// The kit's mode is kit-wide, so the one chosen here is in force when the gameplay scene
// creates its buses.
void MainMenuManager::setControl(int code, bool steering, bool touch, bool tilting) {
    prefs(engine()).setInt(keys::MyControl, code);
    const MobileControlMode kitMode = steering ? MobileControlMode::SteeringWheel
                                      : touch  ? MobileControlMode::TouchScreen
                                               : MobileControlMode::Gyro;
    engine().service<VehicleKit>().setMobileControl(kitMode);
    show(steer, steering, "steer");
    show(arrow, touch, "arrow");
    show(tilt, tilting, "tilt");
}

void MainMenuManager::Steering() {
    setControl(control::SteeringWheel, true, false, false);
}
void MainMenuManager::Touch() {
    setControl(control::TouchButtons, false, true, false);
}
void MainMenuManager::Tilt() {
    setControl(control::Tilt, false, false, true);
}

void MainMenuManager::CntrlSet() {
    const int saved = prefs(engine()).getInt(keys::MyControl, 0);
    if (saved == control::SteeringWheel) {
        Steering();
    } else if (saved == control::TouchButtons) {
        Touch();
    } else {
        Tilt();
    }
}

void MainMenuManager::Privacy() {
    engine().application().openUrl(kPrivacyPolicyUrl);
}
void MainMenuManager::MoreGame() {
    engine().application().openUrl(kDeveloperPageUrl);
}
void MainMenuManager::RateUs() {
    engine().application().openUrl(kStorePageUrl);
}

// Loading covers. The ad manager reports nothing back: the cover goes on its timer whether
// or not an ad comes up.

Sequence MainMenuManager::coverWithInterstitial(FinalStep finalStep) {
    show(loadingPanel, true, "loadingPanel");
    co_await WaitForSeconds{4};
    if (AdmobAdManager* ads = AdmobAdManager::instance.get();
        missing_.has(ads, "AdmobAdManager.instance")) {
        ads->ShowAdmobInterstitialAd();
    }
    co_await WaitForSeconds{4};
    show(loadingPanel, false, "loadingPanel");
    if (finalStep) (this->*finalStep)();
}

Sequence MainMenuManager::DelayLodingInter() {
    return coverWithInterstitial(&MainMenuManager::showWeatherPanel);
}

Sequence MainMenuManager::DelayRewarded() {
    return coverWithInterstitial(nullptr);
}

Sequence MainMenuManager::DelayLoding() {
    show(loadingPanel, true, "loadingPanel");
    co_await WaitForSeconds{8};
    show(loadingPanel, false, "loadingPanel");
}

void MainMenuManager::StartDelayLoding() {
    startSequence(DelayLoding());
}

void MainMenuManager::showWeatherPanel() {
    show(weatherPanel, true, "weatherPanel");
}

}  // namespace bd
