#include "Scripts/CollectTicket.h"
#include "Scripts/GameManager.h"
#include "Scripts/LevelEnd.h"
#include "Scripts/LevelFail.h"
#include "content/CloseDoorPrompt.h"
#include "content/GamePlayParts.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"

namespace bd {

namespace {

void bind(SceneObject* object, GameManager& gm, const char* operation) {
    if (!object) return;
    if (auto* button = object->getComponent<Button>()) button->addOnClick(gm, operation);
}

}  // namespace

// The behaviours of the stops and the failure zones, and the buttons that lead from a
// stop to the next level. Runs after the other parts, whose objects it equips.
void buildStops(GamePlayBuild& build) {
    GameManager& gm = build.gm;
    for (auto* ends : {&gm.levelEndTriger, &gm.levelEndTrigerTwo}) {
        for (SceneObject* end : *ends) {
            if (end) end->addComponent<LevelEnd>();
        }
    }
    for (SceneObject* root : gm.levelsOffRoad) {
        if (SceneObject* zone = root ? root->findDescendant("FailZone") : nullptr)
            zone->addComponent<LevelFail>();
    }
    for (SceneObject* door : gm.pickTriger) {
        if (door) door->addComponent<CollectTicket>();
    }

    bind(gm.doorBtn, gm, "OpenDoor");
    bind(gm.doorCloseBtn, gm, "CloseDoor");
    if (gm.completePanel) bind(gm.completePanel->findDescendant("NextButton"), gm, "Next");

    SceneObject& prompt = build.scene.createRoot("CloseDoorPrompt");
    auto& reveal = prompt.addComponent<CloseDoorPrompt>();
    reveal.openButton = gm.doorBtn;
    reveal.closeButton = gm.doorCloseBtn;
}

}  // namespace bd
