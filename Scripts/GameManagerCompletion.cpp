/*
 * Runs the end of a level, from the celebration to the next level or the main menu. `Complete`
 * starts an 11-second celebration, after which progress and rewards are stored while `DelayIter`
 * leads in the complete panel. `Next` then raises the level index and reloads the scene, or goes
 * home after the last level. That index is a static of `LevelManager`, which is how the new level
 * outlasts the reload.
 */
#include <limits>
#include <string>

#include "AdsManager/AdmobAdManager.h"
#include "Scripts/BackGroundMusic.h"
#include "Scripts/GameManager.h"
#include "Scripts/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/media/SoundSource.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"

namespace bd {

namespace {

constexpr int kCashReward = 1000;
constexpr int kDiamondReward = 5;

// A balance that would pass what the store holds stays at the largest value instead of
// wrapping round to a debt.
int addReward(int balance, int reward) {
    // Comparing with `most - reward` avoids the overflow that testing the sum would cause; it
    // needs a reward that is not negative. With a 32-bit int, 2147483000 plus 1000 is over the
    // limit of 2147482647, so the result is 2147483647.
    constexpr int most = std::numeric_limits<int>::max();
    return balance > most - reward ? most : balance + reward;
}

}  // namespace

// Call it once per finished level: a further call starts another sequence, which pays the rewards
// again.
void GameManager::Complete() {
    startSequence(DelayComplete());
}

Sequence GameManager::DelayComplete() {
    // The index is held across the wait, so the camera switched off later is the one switched on
    // here even if `vihcleIndex` changes meanwhile.
    const int bus = vihcleIndex;
    switchMenuMusic(true, missing_);
    const int gameMode = prefs(engine()).getInt(keys::Mode, 0);
    if (gameMode == mode::City && missing_.has(BgOne, "BgOne")) BgOne->stop();
    if (gameMode == mode::OffRoad && missing_.has(BG, "BG")) BG->stop();
    if (SceneObject* camera = missing_.entry(conffetiCamera, bus, "conffetiCamera"))
        camera->setActive(true);

    co_await WaitForSeconds{11};
    if (SceneObject* camera = missing_.entry(conffetiCamera, bus, "conffetiCamera"))
        camera->setActive(false);
    // `DelayIter` waits 8 seconds in all, so the progress and rewards below are stored before the
    // complete panel appears.
    startSequence(DelayIter());

    PreferenceStore& store = prefs(engine());
    // The mode is read again: the celebration may have outlived a change of it.
    if (store.getInt(keys::Mode, 0) == mode::City) recordCompletion(mode::City);
    if (store.getInt(keys::Mode, 0) == mode::OffRoad) recordCompletion(mode::OffRoad);

    // The rewards depend neither on the mode nor on the level index, unlike the progress above.
    store.setInt(keys::TotalCash, addReward(store.getInt(keys::TotalCash, 0), kCashReward));
    store.setInt(keys::Dimond, addReward(store.getInt(keys::Dimond, 0), kDiamondReward));
    setTexts(coin, std::to_string(store.getInt(keys::TotalCash, 0)));
}

// Unlocks the finished level, tells analytics and counts it towards the mode's progress.
void GameManager::recordCompletion(int gameMode) {
    // Any mode other than city counts as off-road here, so callers must pass one of the two.
    const bool city = gameMode == mode::City;
    const int level = city ? LevelManager::levelNo : LevelManager::levelNoTwo;
    PreferenceStore& store = prefs(engine());
    if (level < 0) {
        // No key is built from an index that is not a level.
        engine().log().warning("GameManager: level index " + std::to_string(level) +
                               " is not a level; nothing is unlocked or counted");
    } else {
        store.setInt(city ? keys::currentLevel(level) : keys::currentLevelTwo(level), 1);
        store.setInt(city ? keys::select(level) : keys::selectTwo(level), 1);
    }
    const std::string event =
        (city ? "level_complete_city" : "level_complete_offroad") + std::to_string(level);
    if (AdmobAdManager* ads = AdmobAdManager::instance.get();
        missing_.has(ads, "AdmobAdManager.instance"))
        ads->LogEvent(event);
    if (level >= 0) countLevelTowardsProgress(store, engine().log(), gameMode, level);
}

Sequence GameManager::DelayIter() {
    show(loadingPanel, true, "loadingPanel");
    co_await WaitForSeconds{4};
    // The ad is requested halfway through, leaving 4 seconds of loading panel on either side of
    // it.
    requestInterstitial();
    co_await WaitForSeconds{4};
    show(loadingPanel, false, "loadingPanel");
    show(completePanel, true, "completePanel");
}

void GameManager::Next() {
    switchMenuMusic(false, missing_);
    const int gameMode = prefs(engine()).getInt(keys::Mode, 0);
    // `level` is a reference, so raising it changes the static in `LevelManager`. With 10 roots,
    // level 8 becomes 9 and level 9 goes home. The cast to int matters for an empty list: the
    // limit becomes -1, where unsigned arithmetic would wrap to a huge value.
    auto advance = [&](int& level, const std::vector<SceneObject*>& roots) {
        if (level < static_cast<int>(roots.size()) - 1) {
            ++level;
            show(completePanel, false, "completePanel");
            startSequence(DelayIterNext());
        } else {
            startSequence(DelayHome());
        }
    };
    if (gameMode == mode::City) advance(LevelManager::levelNo, levels);
    if (gameMode == mode::OffRoad) advance(LevelManager::levelNoTwo, levelsOffRoad);
}

Sequence GameManager::DelayIterNext() {
    show(loadingPanel, true, "loadingPanel");
    co_await WaitForSeconds{4};
    requestInterstitial();
    co_await WaitForSeconds{4};
    show(loadingPanel, false, "loadingPanel");
    engine().scenes().reloadActive();
}

Sequence GameManager::DelayHome() {
    PreferenceStore& store = prefs(engine());
    if (store.getInt(keys::Mode, 0) == mode::City && missing_.has(BgOne, "BgOne")) BgOne->stop();
    if (store.getInt(keys::Mode, 0) == mode::OffRoad && missing_.has(BG, "BG")) BG->stop();
    store.setInt(keys::Profile, 1);
    show(loadingPanel, true, "loadingPanel");
    co_await WaitForSeconds{4};
    requestInterstitial();
    co_await WaitForSeconds{4};
    // The loading panel goes with the scene.
    engine().scenes().loadScene("MainMenu");
}

// The ad may or may not show; the caller goes on either way.
void GameManager::requestInterstitial() {
    if (AdmobAdManager* ads = AdmobAdManager::instance.get();
        missing_.has(ads, "AdmobAdManager.instance"))
        ads->ShowAdmobInterstitialAd();
}

}  // namespace bd
