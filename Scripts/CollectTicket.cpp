#include "Scripts/CollectTicket.h"

#include "Scripts/GameManager.h"
#include "Scripts/LevelManager.h"
#include "Scripts/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/store/PreferenceStore.h"

namespace bd {

namespace {

// The pop-up a passenger raises at a stop of this kind: boarding pays a ticket, leaving
// leaves a remark.
void popUpFor(LevelKind kind) {
    if (kind == LevelKind::None) return;
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    if (kind == LevelKind::PickUp) gm->Coin();
    if (kind == LevelKind::DropOff) gm->Comments();
}

}  // namespace

void CollectTicket::onTriggerEnter(Collider& other) {
    const int cityLevel = LevelManager::levelNo;
    const int offRoadLevel = LevelManager::levelNoTwo;
    const bool passenger = other.object().compareTag("Passenger");
    PreferenceStore& store = prefs(engine());
    // Each mode is tested on its own, as the store reads it now.
    if (store.getInt(keys::Mode, 0) == mode::City && passenger) popUpFor(cityLevelKind(cityLevel));
    if (store.getInt(keys::Mode, 0) == mode::OffRoad && passenger)
        popUpFor(offRoadLevelKind(offRoadLevel));
}

const TypeInfo& CollectTicket::typeInfo() const {
    static const TypeInfo info = TypeBuilder<CollectTicket>("CollectTicket").build();
    return info;
}

}  // namespace bd
