#include "Scripts/PlayerScript.h"

#include "Scripts/GameManager.h"
#include "Scripts/SavedKeys.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace bd {

void PlayerScript::onTriggerEnter(Collider& other) {
    if (const std::optional<int> bus = busIndexOfTag(other.object().tag())) offer(*bus, true);
}

// Leaving any bus's volume withdraws the offer, even while the walker still stands in
// another one.
void PlayerScript::onTriggerExit(Collider& other) {
    if (busIndexOfTag(other.object().tag())) offer(-1, false);
}

void PlayerScript::offer(int bus, bool shown) {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (missing_.has(gm->pickVihcle, "GameManager.pickVihcle")) gm->pickVihcle->setActive(shown);
    gm->vihcleIndex = bus;
}

const TypeInfo& PlayerScript::typeInfo() const {
    static const TypeInfo info = TypeBuilder<PlayerScript>("PlayerScript").build();
    return info;
}

}  // namespace bd
