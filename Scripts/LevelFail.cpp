/*
 * Routes a tagged collider's entry to the panel held by the current GameManager; the zone itself
 * keeps no state.
 */
#include "Scripts/LevelFail.h"

#include "Scripts/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace bd {

void LevelFail::onTriggerEnter(Collider& other) {
    // Nothing latches: a second tagged entry runs the same steps again.
    if (!other.object().compareTag("Player")) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (gm->failPanel) {
        gm->failPanel->setActive(true);
    } else {
        engine().log().warning("LevelFail: 'GameManager.failPanel' is not set; nothing is shown");
    }
}

const TypeInfo& LevelFail::typeInfo() const {
    // Built on the first call, then shared by every instance.
    static const TypeInfo info = TypeBuilder<LevelFail>("LevelFail").build();
    return info;
}

}  // namespace bd
