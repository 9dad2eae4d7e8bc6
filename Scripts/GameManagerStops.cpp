#include "Scripts/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/PathFollower.h"
#include "platform/media/AnimationController.h"
#include "platform/media/SoundSource.h"

namespace bd {

void GameManager::OpenDoor() {
    if (missing_.has(doorSound, "doorSound")) doorSound->play();
    if (AnimationController* door = doorAt(currentDoor)) door->setBool("DoorOpen", true);
    show(doorBtn, false, "doorBtn");
    // The passengers stand still until now; inactive ones walk once they are switched on.
    for (PathFollower* walk : engine().findObjectsOfType<PathFollower>(true))
        walk->setEnabled(true);
    for (SceneObject* passenger : engine().findAllWithTag("Passenger", false)) {
        if (auto* animation = passenger->getComponent<AnimationController>())
            animation->play("Walk");
    }
    if (SceneObject* trigger = missing_.entry(pickTriger, vihcleIndex, "pickTriger"))
        trigger->setActive(true);
}

void GameManager::CloseDoor() {
    if (missing_.has(doorSound, "doorSound")) doorSound->play();
    show(doorCloseBtn, false, "doorCloseBtn");
    if (AnimationController* door = doorAt(currentDoor)) {
        door->setBool("DoorClose", true);
        door->setBool("DoorOpen", false);
    }
    startSequence(DelayDoorClose());
}

// A bus may have no door rig: its door simply does not move.
AnimationController* GameManager::doorAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= doors.size()) return nullptr;
    return doors[static_cast<std::size_t>(index)];
}

// The driven bus is read at each step, as the sequence was written.
Sequence GameManager::DelayDoorClose() {
    co_await WaitForSeconds{1};
    if (SceneObject* camera = missing_.entry(busCamera, vihcleIndex, "busCamera"))
        camera->setActive(false);
    show(blackTranstion, true, "blackTranstion");
    startSequence(DelayComplete());

    co_await WaitForSeconds{2};
    show(blackTranstion, false, "blackTranstion");
    if (SceneObject* confetti = missing_.entry(conffetiParticle, vihcleIndex, "conffetiParticle"))
        confetti->setActive(true);
    if (missing_.has(excellentDrive, "excellentDrive")) excellentDrive->play();

    co_await WaitForSeconds{2.45};
    if (missing_.has(victorySound, "victorySound")) victorySound->play();
}

// One pop-up at a time, coin or comment alike: a request while one shows is dropped.
void GameManager::Coin() {
    if (!isAnimating) startSequence(PlayCoinAnimation());
}

void GameManager::Comments() {
    if (!isAnimating) startSequence(PlayComments());
}

Sequence GameManager::PlayCoinAnimation() {
    isAnimating = true;
    show(coinUi, true, "coinUi");
    co_await WaitForSeconds{animationDuration};
    show(coinUi, false, "coinUi");
    isAnimating = false;
}

Sequence GameManager::PlayComments() {
    isAnimating = true;
    const int shown = currentIndex;
    if (SceneObject* remark = missing_.entry(comments, shown, "comments")) remark->setActive(true);
    co_await WaitForSeconds{animationDuration};
    if (SceneObject* remark = missing_.entry(comments, shown, "comments")) remark->setActive(false);
    // An index past the list (set from outside) starts the rotation again too.
    currentIndex = shown + 1 >= static_cast<int>(comments.size()) ? 0 : shown + 1;
    isAnimating = false;
}

}  // namespace bd
