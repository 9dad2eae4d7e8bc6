#include "Scripts/GameManager.h"

#include "Scripts/BackGroundMusic.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleController.h"
#include "platform/kits/VehicleKit.h"
#include "platform/media/Material.h"
#include "platform/media/SoundSource.h"
#include "platform/store/PreferenceStore.h"

namespace bd {

// The pause menu comes up behind a loading cover and an interstitial while the game still
// runs; only then does the game stand still.
void GameManager::PauseGame() {
    startSequence(DelayPause());
}

Sequence GameManager::DelayPause() {
    switchMenuMusic(true, missing_);
    if (SoundSource* music = modeMusic()) music->stop();
    show(loadingPanel, true, "loadingPanel");
    co_await WaitForSeconds{4};
    requestInterstitial();
    co_await WaitForSeconds{4};
    show(loadingPanel, false, "loadingPanel");
    show(pausePanel, true, "pausePanel");
    show(kivoUI, true, "kivoUI");
    engine().clock().setTimeScale(0);
}

// The mode's music stays off: the sound-on button starts it again.
void GameManager::ResumeGame() {
    switchMenuMusic(false, missing_);
    show(pausePanel, false, "pausePanel");
    show(kivoUI, true, "kivoUI");
    engine().clock().setTimeScale(1);
}

// Both leave the scene through sequences that wait in game time, which a paused game
// would never end.
void GameManager::Home() {
    engine().clock().setTimeScale(1);
    startSequence(DelayHome());
}

void GameManager::RestartGame() {
    engine().clock().setTimeScale(1);
    startSequence(DelayIterNext());
}

void GameManager::PlayHorn(int index) {
    for (SoundSource* horn : horns) {
        if (horn) horn->stop();
    }
    // An index past the horns plays none: a button may use one just to silence them.
    if (index < 0 || static_cast<std::size_t>(index) >= horns.size()) return;
    if (SoundSource* horn = missing_.entry(horns, index, "horns")) horn->play();
}

// Toggles between the wheel and the touch buttons only; the widgets on screen stay as
// they are.
void GameManager::ControlChang() {
    const bool fromWheel = prefs(engine()).getInt(keys::MyControl, 0) == control::SteeringWheel;
    prefs(engine()).setInt(keys::MyControl,
                           fromWheel ? control::TouchButtons : control::SteeringWheel);
    engine().service<VehicleKit>().setMobileControl(fromWheel ? MobileControlMode::TouchScreen
                                                              : MobileControlMode::SteeringWheel);
}

void GameManager::LeftMirror() {
    toggleMirror(LeftActive, leftMirror, "leftMirror");
}

void GameManager::RightMirror() {
    toggleMirror(RightActive, rigthMirror, "rigthMirror");
}

void GameManager::InteriorMiror() {
    toggleMirror(MirrorActive, interorMirror, "interorMirror");
}

// The flag says whether the driven bus shows the view: with no bus (or no view) to show,
// the press changes nothing, so that the next press after a bus is taken shows it.
void GameManager::toggleMirror(bool& shown, const std::vector<SceneObject*>& mirrors,
                               const char* field) {
    SceneObject* view = missing_.entry(mirrors, vihcleIndex, field);
    if (!view) return;
    shown = !shown;
    view->setActive(shown);
}

void GameManager::SoundOn() {
    if (sound) return;
    sound = true;
    if (SoundSource* music = modeMusic()) music->play();
}

void GameManager::SoundOff() {
    if (SoundSource* music = modeMusic()) music->stop();
    sound = false;
}

// The mode's music: none for a mode that is neither city nor off-road.
SoundSource* GameManager::modeMusic() {
    const int gameMode = prefs(engine()).getInt(keys::Mode, 0);
    if (gameMode == mode::City && missing_.has(BgOne, "BgOne")) return BgOne;
    if (gameMode == mode::OffRoad && missing_.has(BG, "BG")) return BG;
    return nullptr;
}

void GameManager::ChangeTexture(int textureIndex) {
    paint(carOneMaterial, "carOneMaterial", carOneTextures, textureIndex);
}

void GameManager::ChangeCarTwoTextures(int textureIndex) {
    paint(carTwoMaterial, "carTwoMaterial", carTwoTextures, textureIndex);
}

void GameManager::ChangeCarThreeTextures(int textureIndex) {
    paint(carThreeMaterial, "carThreeMaterial", carThreeTextures, textureIndex);
}

void GameManager::ChangeCarFourTextures(int textureIndex) {
    paint(carFourMaterial, "carFourMaterial", carFourTextures, textureIndex);
}

// Not stored: the next scene start puts every bus back in its first paint.
void GameManager::paint(Material* material, const char* materialField,
                        const std::vector<std::shared_ptr<Texture>>& textures, int textureIndex) {
    if (textureIndex < 0 || static_cast<std::size_t>(textureIndex) >= textures.size()) return;
    if (!missing_.has(material, materialField) || !textures[static_cast<std::size_t>(textureIndex)])
        return;
    material->mainTexture = textures[static_cast<std::size_t>(textureIndex)];
}

void GameManager::HeadLightOn() {
    VehicleController* bus = engine().service<VehicleKit>().activePlayerVehicle();
    if (!bus || isHeadlightOn) return;
    bus->setLowBeamHeadlights(true);
    bus->setHighBeamHeadlights(true);
    isHeadlightOn = true;
}

void GameManager::HeadLightOff() {
    VehicleController* bus = engine().service<VehicleKit>().activePlayerVehicle();
    if (!bus || !isHeadlightOn) return;
    bus->setLowBeamHeadlights(false);
    bus->setHighBeamHeadlights(false);
    isHeadlightOn = false;
}

}  // namespace bd
