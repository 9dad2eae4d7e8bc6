#include "Scripts/LevelEnd.h"

#include "Scripts/GameManager.h"
#include "Scripts/LevelManager.h"
#include "Scripts/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleController.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/Camera.h"
#include "platform/media/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/store/PreferenceStore.h"

namespace bd {

namespace {

// Combines the range and null check with the switch, so a missing entry skips only its own step
// and the arrival carries on.
void showEntry(MissingRefs& missing, const std::vector<SceneObject*>& list, int index,
               const char* field, bool shown) {
    if (SceneObject* o = missing.entry(list, index, field)) o->setActive(shown);
}

void show(MissingRefs& missing, SceneObject* object, const char* field, bool shown) {
    if (missing.has(object, field)) object->setActive(shown);
}

void play(MissingRefs& missing, SoundSource* sound, const char* field) {
    if (missing.has(sound, field)) sound->play();
}

}  // namespace

// The order matters: the position in this list is the bus index that placeBus() looks up with
// vihcleIndex, so index 2 is kivoBusThree. Without a manager the list keeps what it already held.
void LevelEnd::onCreate() {
    if (GameManager* gm = GameManager::Instance()) {
        dummyVehicles = {gm->kivoBusOne, gm->kivoBusTwo, gm->kivoBusThree, gm->kivoBusFour};
    }
}

void LevelEnd::onTriggerEnter(Collider& other) {
    SceneObject& bus = other.object();
    if (!bus.compareTag("Player")) return;
    // Stored for Delay(), which dereferences it without a check; the return below is what
    // guarantees it is set there.
    gm_ = GameManager::Instance();
    if (!gm_) return;
    GameManager& gm = *gm_;

    // Delay() turns the volume back to 1 after its first two seconds, so anything that keeps the
    // sequence from running leaves the game silent.
    engine().service<AudioMixer>().setVolume(0);
    if (auto* vehicle = bus.getComponent<VehicleController>();
        missing_.has(vehicle, "the entering bus's vehicle controller"))
        vehicle->stopEngine();
    if (SceneObject* traffic = engine().find(kTrafficContainer)) traffic->destroy();

    for (SceneObject* map : gm.miniMapRender) {
        if (map) map->setActive(false);
    }
    show(missing_, gm.kivoUI, "kivoUI", false);

    const int gameMode = prefs(engine()).getInt(keys::Mode, 0);
    if (gameMode == mode::City)
        showEntry(missing_, gm.stopParticle, LevelManager::levelNo, "stopParticle", false);
    if (gameMode == mode::OffRoad)
        showEntry(missing_, gm.stopParticleTwo, LevelManager::levelNoTwo, "stopParticleTwo", false);

    startSequence(Delay());

    // Clearing the velocities stops each body now, and the high damping brakes whatever still
    // pushes it until Delay() makes the driven car kinematic four seconds in.
    for (SceneObject* player : engine().findAllWithTag("Player", false)) {
        if (Body* body = player->getComponent<Body>()) {
            body->linearDamping = 40;
            body->velocity = {};
            body->angularVelocity = {};
        }
    }
}

Sequence LevelEnd::Delay() {
    // Both level numbers are copied before the first wait, so the passengers brought out at the
    // end belong to the level that was finished even if the static numbers change meanwhile.
    const int cityLevel = LevelManager::levelNo;
    const int offRoadLevel = LevelManager::levelNoTwo;
    GameManager& gm = *gm_;
    const int bus = gm.vihcleIndex;

    show(missing_, gm.blackTranstion, "blackTranstion", true);
    if (missing_.has(gm.kivoCamera, "kivoCamera")) {
        if (auto* camera = gm.kivoCamera->getComponent<Camera>();
            missing_.has(camera, "kivoCamera (its camera)"))
            camera->setEnabled(false);
    }
    showEntry(missing_, gm.busCamera, bus, "busCamera", true);

    // Only a known bus is placed; otherwise the trigger stays armed.
    if (bus >= 0 && static_cast<std::size_t>(bus) < dummyVehicles.size()) {
        const int gameMode = prefs(engine()).getInt(keys::Mode, 0);
        if (gameMode == mode::City) placeBus(gm, true, cityLevel);
        if (gameMode == mode::OffRoad) placeBus(gm, false, offRoadLevel);
    }

    co_await WaitForSeconds{2};
    engine().service<AudioMixer>().setVolume(1);
    show(missing_, gm.blackTranstion, "blackTranstion", false);
    play(missing_, gm.arrivalBell, "arrivalBell");
    play(missing_, gm.arriveDestination, "arriveDestination");

    co_await WaitForSeconds{2};
    // The driven bus is read at each step, as the sequence was written.
    if (SceneObject* car = missing_.entry(gm.kivoCars, gm.vihcleIndex, "kivoCars")) {
        if (Body* body = car->getComponent<Body>()) body->isKinematic = true;
        if (auto* vehicle = car->getComponent<VehicleController>())
            vehicle->setControllerEnabled(false);
    }

    co_await WaitForSeconds{3};
    show(missing_, gm.doorBtn, "doorBtn", true);
    bringOutPassengers(gm, prefs(engine()).getInt(keys::Mode, 0), cityLevel, offRoadLevel);
}

// Disarms the level's trigger first, so it is off even when the bus or its pose is missing. A bus
// without a pose is still shown, just where it stands. One with a body is moved through physics,
// one without by its transform.
void LevelEnd::placeBus(GameManager& gm, bool city, int level) {
    SceneObject* trigger = missing_.entry(city ? gm.levelEndTriger : gm.levelEndTrigerTwo, level,
                                          city ? "levelEndTriger" : "levelEndTrigerTwo");
    if (trigger) {
        if (auto* box = trigger->getComponent<BoxCollider>()) box->setEnabled(false);
    }
    SceneObject* vehicle = missing_.entry(dummyVehicles, gm.vihcleIndex, "dummyVehicles");
    SceneObject* pose = missing_.entry(city ? gm.dumyPostions : gm.dumyPostionsOffRoad, level,
                                       city ? "dumyPostions" : "dumyPostionsOffRoad");
    if (!vehicle) return;
    vehicle->setActive(true);
    if (!pose) return;
    if (Body* body = vehicle->getComponent<Body>()) {
        body->movePosition(pose->position());
        body->moveRotation(pose->rotation());
    } else {
        vehicle->setPosition(pose->position());
        vehicle->setRotation(pose->rotation());
    }
}

// City level 0 and the off-road pick-up levels brought out their own group when the bus
// was taken; the other levels bring theirs out here.
void LevelEnd::bringOutPassengers(GameManager& gm, int gameMode, int cityLevel, int offRoadLevel) {
    const int bus = gm.vihcleIndex;
    const int level = gameMode == mode::City ? cityLevel : offRoadLevel;
    // Picks what appears. A city pick-up at level 3 shows passengerPick and group 3, and hides the
    // second child of levels[3]. An off-road pick-up at level 3 shows passengerPick and hides the
    // first child of levelsOffRoad[3]. A drop-off shows passengerDrop and its group, and hides
    // nothing.
    const LevelKind kind = levelKind(gameMode, level);
    if (kind == LevelKind::None) return;

    const bool city = gameMode == mode::City;
    if (kind == LevelKind::DropOff) {
        showEntry(missing_, gm.passengerDrop, bus, "passengerDrop", true);
    } else {
        showEntry(missing_, gm.passengerPick, bus, "passengerPick", true);
    }

    const bool ownGroup = kind == LevelKind::DropOff || (city && level != 0);
    if (ownGroup) {
        // A negative level becomes a huge unsigned number here, so the size tests below turn it
        // away as well.
        const auto at = static_cast<std::size_t>(level);
        const std::string field =
            city ? "passengerLevels[" + std::to_string(level) + "].passengers"
                 : "passengerLevelsModeTwo[" + std::to_string(level) + "].passengersModeTwo";
        const std::vector<SceneObject*>* groups = nullptr;
        if (city && at < gm.passengerLevels.size()) groups = &gm.passengerLevels[at].passengers;
        if (!city && at < gm.passengerLevelsModeTwo.size())
            groups = &gm.passengerLevelsModeTwo[at].passengersModeTwo;
        if (groups) {
            showEntry(missing_, *groups, bus, field.c_str(), true);
        } else {
            // A level past the list has no entry to test, so a null goes through the missing check
            // under the name the field would have had.
            missing_.has(nullptr, field);
        }
    }

    // The figures waiting at a boarding stop give way to the ones that board.
    if (kind == LevelKind::PickUp && (level != 0 || !city)) {
        const std::vector<SceneObject*>& roots = city ? gm.levels : gm.levelsOffRoad;
        if (SceneObject* root = missing_.entry(roots, level, city ? "levels" : "levelsOffRoad")) {
            if (SceneObject* waiting = root->child(city ? 1 : 0)) waiting->setActive(false);
        }
    }
}

const TypeInfo& LevelEnd::typeInfo() const {
    static const TypeInfo info =
        TypeBuilder<LevelEnd>("LevelEnd").field("dummyVehicles", &LevelEnd::dummyVehicles).build();
    return info;
}

}  // namespace bd
