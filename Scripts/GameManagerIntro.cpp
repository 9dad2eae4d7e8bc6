/*
 * Plays a level's opening and hands control to the player, on foot or in the bus. The sequence of
 * the mode shows its cut scene, starts the music, then calls `beginHandOver` and, 2 seconds later,
 * `endHandOver`. `Skip` stops that sequence and makes the hand-over through `DelaySkip` instead.
 * On some city levels a driver-change prompt follows, and the stored `keys::Driver` flag carries
 * the answer across the scene loads.
 */
#include <optional>

#include "AdsManager/AdmobAdManager.h"
#include "Scripts/GameManager.h"
#include "Scripts/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/ChaseCamera.h"
#include "platform/media/SoundSource.h"
#include "platform/store/PreferenceStore.h"

namespace bd {

namespace {

struct CutScene {
    // `entry` indexes `cutSceneIntro`, and `seconds` is how long that object stays active. The
    // time is not taken from the scene itself, so a cut scene whose length changes needs its
    // number changed here too.
    int entry;
    double seconds;
};

// The cut scene each city level opens with. Entries 2, 4 and 9 belong to the speed
// cameras, so the intros skip them.
std::optional<CutScene> cityCutScene(int level) {
    switch (level) {
        case 0:
            return CutScene{0, 8};
        case 1:
            return CutScene{1, 14.5};
        case 2:
            return CutScene{3, 19};
        case 3:
            return CutScene{5, 25.8};
        case 4:
            return CutScene{6, 20};
        case 5:
            return CutScene{7, 10};
        case 6:
            return CutScene{8, 17.77};
        case 7:
            return CutScene{10, 9};
        case 8:
            return CutScene{11, 10};
        // Level 9 shares entry 1 and its time with level 1, so a change to that scene affects both
        // levels.
        case 9:
            return CutScene{1, 14.5};
        // Without a cut scene the intro goes straight on to the music and the hand-over.
        default:
            return std::nullopt;
    }
}

// The city levels that offer a change of driver before the drive.
bool offersDriverChange(int level) {
    // Both the full intro and `DelaySkip` ask this, so the prompt comes up on the same levels
    // whether or not the intro is skipped.
    return level == 2 || level == 4 || level == 6 || level == 8;
}

}  // namespace

Sequence GameManager::DelayIntroScene() {
    // The level is copied before the first wait, so the whole intro works on the level it began
    // with.
    const int level = LevelManager::levelNo;
    show(skipButton, true, "skipButton");

    // A driver change brings the player straight back to the drive.
    if (prefs(engine()).getInt(keys::Driver, 0) != 1) {
        if (const std::optional<CutScene> cut = cityCutScene(level)) {
            // The wait sits inside this test, so a missing cut scene costs no time.
            if (SceneObject* scene = missing_.entry(cutSceneIntro, cut->entry, "cutSceneIntro")) {
                scene->setActive(true);
                co_await WaitForSeconds{cut->seconds};
                scene->setActive(false);
            }
        }
    }

    playIntroMusic(BgOne, "BgOne");
    // The button goes before the hand-over begins; pressed after that, it would run the hand-over
    // a second time.
    show(skipButton, false, "skipButton");

    const LevelKind kind = cityLevelKind(level);
    // A level of no kind ends here with its music playing: nobody is placed and the driver prompt
    // is not reached.
    if (kind == LevelKind::None) co_return;
    beginHandOver(kind, tpsPostions, "tpsPostions", level);
    co_await WaitForSeconds{2};
    endHandOver(kind);

    if (offersDriverChange(level)) {
        PreferenceStore& store = prefs(engine());
        // The flag is used up here. It had to stay at 1 until now, because the test at the top of
        // the sequence reads it to leave out the cut scene.
        if (store.getInt(keys::Driver, 0) == 1) {
            show(driverInstruction, false, "driverInstruction");
            store.setInt(keys::Driver, 0);
        } else {
            show(driverInstruction, true, "driverInstruction");
        }
    }
}

Sequence GameManager::DelayIntroOffRoad() {
    const int level = LevelManager::levelNoTwo;
    show(skipButton, true, "skipButton");

    auto entryAt = [this](int entry) {
        return missing_.entry(cutSceneIntroTwo, entry, "cutSceneIntroTwo");
    };
    const bool seenOpening = prefs(engine()).getInt(keys::Intro, 0) == 1;
    // -1 stands for no short scene. Level 4 takes entry 3, level 2 takes entry 2, and level 0
    // takes entry 1 once the opening has been seen. Levels 1 and 3 match neither branch and play
    // nothing.
    int shortEntry = -1;
    if (level == 4) shortEntry = 3;
    if (level == 2) shortEntry = 2;
    if (level == 0 && seenOpening) shortEntry = 1;
    if (shortEntry >= 0) {
        if (SceneObject* scene = entryAt(shortEntry)) {
            scene->setActive(true);
            co_await WaitForSeconds{10};
            scene->setActive(false);
        }
    } else if (level == 0) {
        // The long opening, seen in full once: a skip leaves it to be seen next time.
        if (SceneObject* opening = entryAt(0)) {
            opening->setActive(true);
            co_await WaitForSeconds{45};
            opening->setActive(false);
        }
        // A second of black separates the two scenes, so the first opening lasts 45 + 1 + 10 = 56
        // seconds.
        show(blackTranstion, true, "blackTranstion");
        co_await WaitForSeconds{1};
        show(blackTranstion, false, "blackTranstion");
        if (SceneObject* scene = entryAt(1)) {
            scene->setActive(true);
            co_await WaitForSeconds{10};
            scene->setActive(false);
        }
        prefs(engine()).setInt(keys::Intro, 1);
    }

    playIntroMusic(BG, "BG");
    show(skipButton, false, "skipButton");

    const LevelKind kind = offRoadLevelKind(level);
    if (kind == LevelKind::None) co_return;
    beginHandOver(kind, tpsPostionOffRoad, "tpsPostionOffRoad", level);
    co_await WaitForSeconds{2};
    endHandOver(kind);
}

// The intro's hand-over behind a black cover that stays 2 s: on foot at a pick-up level,
// seated in the saved bus at a drop-off level.
void GameManager::beginHandOver(LevelKind kind, const std::vector<SceneObject*>& walkerStarts,
                                const char* walkerStartsField, int level) {
    // `startOnFoot` accepts a null start: the walker is still shown, but stays where it stands.
    if (kind == LevelKind::PickUp) {
        show(blackTranstion, true, "blackTranstion");
        startOnFoot(missing_.entry(walkerStarts, level, walkerStartsField));
    }
    if (kind == LevelKind::DropOff) {
        startInBus();
        show(blackTranstion, true, "blackTranstion");
    }
}

void GameManager::endHandOver(LevelKind kind) {
    if (kind == LevelKind::DropOff) show(kivoUI, true, "kivoUI");
    show(blackTranstion, false, "blackTranstion");
}

void GameManager::playIntroMusic(SoundSource* music, const char* field) {
    if (missing_.has(music, field)) music->play();
}

void GameManager::startOnFoot(SceneObject* startPoint) {
    show(tpsController, true, "tpsController");
    // `SpawnPlayerImmediate` reads the same saved character, so the figure shown here is the one
    // that gets moved. Reading different keys would place a hidden walker.
    showChosenEntry(characters, prefs(engine()).getInt(keys::SelectedCharacter, 0), "characters");
    SpawnPlayerImmediate(startPoint);
}

// The chase camera is set for the bus index held before the saved bus is loaded: at scene
// start that is the scene's own value.
void GameManager::startInBus() {
    enableDrivingCamera();
    if (missing_.has(cameraFocus, "cameraFocus")) {
        if (auto* chase = cameraFocus->getComponent<ChaseCamera>();
            missing_.has(chase, "cameraFocus (its chase camera)")) {
            chase->distance = vihcleIndex == 2 ? 13.0f : vihcleIndex == 3 ? 12.28f : 12.4f;
            chase->height = 2.59f;
        }
    }
    // `PickVihcles` works from `vihcleIndex`, so the saved bus has to be loaded first. With
    // nothing saved this is bus 0; a saved value outside the bus range places no bus.
    vihcleIndex = prefs(engine()).getInt(keys::SelectedVehicle, 0);
    PickVihcles();
}

void GameManager::Skip() {
    show(blackTranstion, true, "blackTranstion");
    // This call lowers the cover, since `DelaySkip` does not do so itself. It must still fire
    // after the sequences are stopped below, or the screen would stay black.
    invoke("Transtion", 2);
    // Nothing waits for the ad, nor for a reward.
    if (AdmobAdManager* ads = AdmobAdManager::instance.get();
        missing_.has(ads, "AdmobAdManager.instance"))
        ads->ShowRewardedVideoAd();
    DelaySkip();
    show(skipButton, false, "skipButton");
    // A stopped sequence does not reach the line that hides its cut scene, so the loops below
    // switch off the whole list of the mode, whichever scene was showing.
    stopAllSequences();

    const int gameMode = prefs(engine()).getInt(keys::Mode, 0);
    if (gameMode == mode::City) {
        for (SceneObject* scene : cutSceneIntro) {
            if (scene) scene->setActive(false);
        }
    }
    if (gameMode == mode::OffRoad) {
        for (SceneObject* scene : cutSceneIntroTwo) {
            if (scene) scene->setActive(false);
        }
    }
}

// The intro's hand-over, at once and without a cover of its own.
void GameManager::DelaySkip() {
    PreferenceStore& store = prefs(engine());
    const int gameMode = store.getInt(keys::Mode, 0);
    if (gameMode == mode::City) {
        playIntroMusic(BgOne, "BgOne");
        const int level = LevelManager::levelNo;
        if (store.getInt(keys::Driver, 0) != 1 && level <= 9) {
            // The kind comes from the same function as in the full intro, so both paths agree on
            // walking or driving. A kind of none places neither.
            const LevelKind kind = cityLevelKind(level);
            if (kind == LevelKind::PickUp)
                startOnFoot(missing_.entry(tpsPostions, level, "tpsPostions"));
            if (kind == LevelKind::DropOff) {
                startInBus();
                show(kivoUI, true, "kivoUI");
            }
            // The prompt comes up at once here, while the full intro shows it only after the
            // 2-second hand-over.
            if (offersDriverChange(level)) show(driverInstruction, true, "driverInstruction");
        }
    }
    if (gameMode == mode::OffRoad) {
        playIntroMusic(BG, "BG");
        const int level = LevelManager::levelNoTwo;
        if (level <= 4) {
            const LevelKind kind = offRoadLevelKind(level);
            if (kind == LevelKind::PickUp)
                startOnFoot(missing_.entry(tpsPostionOffRoad, level, "tpsPostionOffRoad"));
            if (kind == LevelKind::DropOff) {
                startInBus();
                show(kivoUI, true, "kivoUI");
            }
        }
    }
}

void GameManager::Transtion() {
    show(blackTranstion, false, "blackTranstion");
}

// The flag is stored before the gameplay scene is left, because the next `DelayIntroScene` reads
// it to pass over the cut scene and to keep the prompt from coming up again.
void GameManager::Yes() {
    prefs(engine()).setInt(keys::Driver, 1);
    startSequence(DelayDriver());
}

// The flag is left alone and no scene is loaded, so the drive already set up behind the prompt
// simply goes on.
void GameManager::No() {
    show(driverInstruction, false, "driverInstruction");
}

Sequence GameManager::DelayDriver() {
    show(driverInstruction, false, "driverInstruction");
    show(loadingPanel, true, "loadingPanel");
    co_await WaitForSeconds{8};
    engine().scenes().loadScene("CharachterSelection");
}

}  // namespace bd
