#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/MissingRefs.h"
#include "Scripts/SavedKeys.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace bd {

class AnimationController;
class Material;
class SceneObject;
class SoundSource;
class Text;
class Texture;
class VehicleController;
struct RunReset;

// The controller of the gameplay scene: it holds every reference to what the game drives
// in the scene, and the operations that buttons, trigger behaviours and timed sequences
// call. Lists by city level are indexed by `levelNo`, by off-road level by `levelNoTwo`,
// by bus by the bus index 0 to 3.
class GameManager : public Behaviour {
  public:
    // The seated driver figures inside one bus, by character index.
    struct Bus {
        std::vector<SceneObject*> drivers;
    };
    // For one city level: a label for the editor, and the passenger group of each bus.
    struct PassengerLevel {
        std::string levelName;
        std::vector<SceneObject*> passengers;
    };
    // The same for one off-road level.
    struct PassengerLevelModeTwo {
        std::string levelName;
        std::vector<SceneObject*> passengersModeTwo;
    };

    static constexpr const char* ProgressKey = keys::LevelProgress;
    static constexpr const char* ProgressKeyTwo = keys::LevelProgressTwo;

    // The gameplay controller of the loaded scene, looked up when none is held or the held
    // one went with its scene; none, with an error logged, when the scene has none.
    static GameManager* Instance();

    // Runtime state.
    int vihcleIndex = 0;
    int currentDoor = 0;
    bool isAnimating = false;
    float animationDuration = 1.0f;
    int currentIndex = 0;
    VehicleController* stoppedCar = nullptr;
    bool MirrorActive = false;
    bool RightActive = false;
    bool LeftActive = false;
    bool sound = false;
    bool isHeadlightOn = false;

    // Level roots; children 0 and 1 of a root are switched during the level.
    std::vector<SceneObject*> levels, levelsOffRoad;
    // Cut scenes by number, city and off-road.
    std::vector<SceneObject*> cutSceneIntro, cutSceneIntroTwo;
    // On foot.
    SceneObject* tpsController = nullptr;
    std::vector<SceneObject*> characters, tpsPostions, tpsPostionOffRoad;
    // Cameras.
    SceneObject* kivoCamera = nullptr;
    SceneObject* cameraFocus = nullptr;
    std::vector<SceneObject*> busCamera, conffetiCamera;
    // Buses.
    std::vector<SceneObject*> kivoCars;
    SceneObject* kivoBusOne = nullptr;
    SceneObject* kivoBusTwo = nullptr;
    SceneObject* kivoBusThree = nullptr;
    SceneObject* kivoBusFour = nullptr;
    std::vector<Bus> buses;
    // Bus start points and parked buses, by level.
    std::vector<SceneObject*> busPostionOne, busPostionTwo, busPostionThree, busPostionFour;
    std::vector<SceneObject*> busPostionOneOffRoad, busPostionTwoOffRoad, busPostionThreeOffRoad,
        busPostionFourOffRoad;
    std::vector<SceneObject*> dumyBusOne, dumyBusTwo, dumyBusThree, dumyBusFour;
    std::vector<SceneObject*> dumyBusOneOffRoad, dumyBusTwoOffRoad, dumyBusThreeOffRoad,
        dumyBusFourOffRoad;
    // Per-bus extras.
    std::vector<SceneObject*> miniMapRender;
    std::vector<AnimationController*> doors;
    std::vector<SceneObject*> rigthMirror, leftMirror, interorMirror, pickTriger, conffetiParticle,
        passengerPick, passengerDrop;
    // Passengers, by level.
    std::vector<PassengerLevel> passengerLevels;
    std::vector<PassengerLevelModeTwo> passengerLevelsModeTwo;
    // Level end, by level.
    std::vector<SceneObject*> levelEndTriger, levelEndTrigerTwo, dumyPostions, dumyPostionsOffRoad,
        stopParticle, stopParticleTwo;
    // Bus paint: a material, its paint textures and its paint buttons, per bus.
    Material* carOneMaterial = nullptr;
    Material* carTwoMaterial = nullptr;
    Material* carThreeMaterial = nullptr;
    Material* carFourMaterial = nullptr;
    std::vector<std::shared_ptr<Texture>> carOneTextures, carTwoTextures, carThreeTextures,
        carFourTextures;
    SceneObject* carOneBtn = nullptr;
    SceneObject* carTwoBtn = nullptr;
    SceneObject* carThreeBtn = nullptr;
    SceneObject* carFourBtn = nullptr;
    // Control widgets.
    SceneObject* steer = nullptr;
    SceneObject* arrow = nullptr;
    SceneObject* tilt = nullptr;
    // Panels.
    SceneObject* kivoUI = nullptr;
    SceneObject* pickVihcle = nullptr;
    SceneObject* blackTranstion = nullptr;
    SceneObject* skipButton = nullptr;
    SceneObject* driverInstruction = nullptr;
    SceneObject* loadingPanel = nullptr;
    SceneObject* pausePanel = nullptr;
    SceneObject* completePanel = nullptr;
    SceneObject* failPanel = nullptr;
    SceneObject* finePanel = nullptr;
    SceneObject* watchAdPanel = nullptr;
    SceneObject* doorBtn = nullptr;
    SceneObject* doorCloseBtn = nullptr;
    SceneObject* coinUi = nullptr;
    std::vector<SceneObject*> comments;
    SceneObject* turnRightUi = nullptr;
    SceneObject* turnLeftUi = nullptr;
    SceneObject* warningUi = nullptr;
    SceneObject* speedUi = nullptr;
    SceneObject* txt = nullptr;
    // Labels.
    std::vector<Text*> coin, dimond;
    Text* displayText = nullptr;
    // Mode music: city, off-road.
    SoundSource* BgOne = nullptr;
    SoundSource* BG = nullptr;
    // Sounds.
    SoundSource* doorSound = nullptr;
    SoundSource* turnRight = nullptr;
    SoundSource* turnLeft = nullptr;
    SoundSource* reachDestination = nullptr;
    SoundSource* arriveDestination = nullptr;
    SoundSource* excellentDrive = nullptr;
    SoundSource* passengerWaiting = nullptr;
    SoundSource* saveJourney = nullptr;
    SoundSource* arrivalBell = nullptr;
    SoundSource* victorySound = nullptr;
    SoundSource* pictureCapture = nullptr;
    SoundSource* speedLimit = nullptr;
    std::vector<SoundSource*> horns;
    // Route audio: the conversation lines and their subtitles of city levels 0 to 9.
    std::vector<SoundSource*> levelOne, levelTwo, levelThree, levelFour, levelFive, levelSix,
        levelSeven, levelEight, levelNine, levelTen;
    std::vector<std::string> textOne, textTwo, textThree, textFour, textFive, textSix, textSeven,
        textEight, textNine, textTen;
    // Weather: sky materials, and the light and effect objects.
    Material* sunnyDay = nullptr;
    Material* nightMoon = nullptr;
    Material* rain = nullptr;
    Material* snow = nullptr;
    SceneObject* sunnyLight = nullptr;
    SceneObject* nightLight = nullptr;
    SceneObject* rainStrom = nullptr;
    SceneObject* fleshLight = nullptr;
    SceneObject* snowLight = nullptr;

    // Scene start.
    void onCreate() override;

    // Applies the saved control mode.
    void CntrlSet();
    void Steering();
    void Touch();
    void Tilt();

    // Weather presets; each also writes its code to "Wather".
    void Day();
    void Night();
    void Rain();
    void Snow();
    void ResetWeather();

    // Bus choice: the walker's bus (`vihcleIndex`) becomes the drivable one, placed at the
    // level's start point, and the driving view takes over.
    void PickVihcles();
    void SpawnCarAt(SceneObject* spawnPoint, int carIndex);
    void SpawnPlayerImmediate(SceneObject* spawnPoint);
    void SetActiveDoor(int index);
    // Delayed calls of the bus choice.
    void BlackTranstion();
    void WaitingSound();

    // Intro sequences, one per mode, started at scene start.
    Sequence DelayIntroScene();
    Sequence DelayIntroOffRoad();
    // Cuts the intro short and hands over at once.
    void Skip();
    void DelaySkip();
    void Transtion();
    // The driver-change prompt.
    void Yes();
    void No();
    Sequence DelayDriver();
    // The speed cameras' fine panel and watch-ad panel.
    void PayFine();
    void PayFineShow();
    void WatchAd();

    // Level completion: the celebration, progress and rewards, then the complete panel;
    // Next leads to the following level, or home after the last one.
    void Complete();
    Sequence DelayComplete();
    Sequence DelayIter();
    void Next();
    Sequence DelayIterNext();
    Sequence DelayHome();
    // The stop: doors, and the pop-ups the passengers raise walking through the door.
    void OpenDoor();
    void CloseDoor();
    Sequence DelayDoorClose();
    void Coin();
    void Comments();
    Sequence PlayCoinAnimation();
    Sequence PlayComments();
    // The pause menu and the in-drive options, each bound to a scene button.
    void PauseGame();
    Sequence DelayPause();
    void ResumeGame();
    void Home();
    void RestartGame();
    void PlayHorn(int index);
    void ControlChang();
    void LeftMirror();
    void RightMirror();
    void InteriorMiror();
    void SoundOn();
    void SoundOff();
    void ChangeTexture(int textureIndex);
    void ChangeCarTwoTextures(int textureIndex);
    void ChangeCarThreeTextures(int textureIndex);
    void ChangeCarFourTextures(int textureIndex);
    void HeadLightOn();
    void HeadLightOff();

    const TypeInfo& typeInfo() const override;

  private:
    struct Preset {
        int code;
        Material* sky;
        const char* skyField;
        SceneObject* light;
        const char* lightField;
        float r, g, b;
    };
    void applyPreset(const Preset& preset);
    void switchWeatherTagged(const char* tag, bool on);
    void showControls(bool steering, bool touch, bool tilting);
    void show(SceneObject* object, bool shown, const char* field);
    void activateLevelRoot(const std::vector<SceneObject*>& roots, int index, const char* field);
    void showWallet();
    void resetPaint();
    void startOnFoot(SceneObject* startPoint);
    void startInBus();
    void enableDrivingCamera();
    void beginHandOver(LevelKind kind, const std::vector<SceneObject*>& walkerStarts,
                       const char* walkerStartsField, int level);
    void endHandOver(LevelKind kind);
    void showChosenEntry(const std::vector<SceneObject*>& entries, int index,
                         std::string_view field);
    void spawnChosenBus(int bus);
    void playIntroMusic(SoundSource* music, const char* field);
    void recordCompletion(int gameMode);
    void requestInterstitial();
    AnimationController* doorAt(int index) const;
    SoundSource* modeMusic();
    void toggleMirror(bool& shown, const std::vector<SceneObject*>& mirrors, const char* field);
    void paint(Material* material, const char* materialField,
               const std::vector<std::shared_ptr<Texture>>& textures, int textureIndex);

    static Handle<GameManager> instance_;
    static const RunReset resetInstance;
    MissingRefs missing_{"GameManager"};
};

}  // namespace bd
