/*
 * Turns a bus index into a drivable bus on the current level and moves the scene from walking to
 * driving. `PickVihcles` runs the change: it stores the index, swaps the on-foot objects for the
 * driving camera and panel, sets up drivers and passengers, then has `spawnChosenBus` replace the
 * parked bus through `SpawnCarAt`. `vihcleIndex` must hold the chosen bus before that call,
 * because the steps read it from there. References go through `missing_`, so an absent one skips
 * its own step and the rest still runs.
 */
#include <array>
#include <string>

#include "Scripts/GameManager.h"
#include "Scripts/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Camera.h"
#include "platform/media/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/store/PreferenceStore.h"

namespace bd {

namespace {

// What one bus index selects among the controller's references.
struct BusRefs {
    // The lists are references into the controller, not copies, so a `BusRefs` must not outlive
    // the `GameManager` it came from. The names travel beside them so that a gap is reported under
    // the right field.
    const std::vector<SceneObject*>& parkedCity;
    const char* parkedCityField;
    const std::vector<SceneObject*>& parkedOffRoad;
    const char* parkedOffRoadField;
    const std::vector<SceneObject*>& startCity;
    const char* startCityField;
    const std::vector<SceneObject*>& startOffRoad;
    const char* startOffRoadField;
    SceneObject* busObject;
    const char* busObjectField;
    SceneObject* paintButton;
    const char* paintButtonField;
};

// The values are matched to the fields of `BusRefs` purely by position. Two lists of the same type
// put in the wrong order would still compile and send the bus to the wrong place.
BusRefs busRefs(const GameManager& gm, int bus) {
    switch (bus) {
        case 0:
            return {gm.dumyBusOne,
                    "dumyBusOne",
                    gm.dumyBusOneOffRoad,
                    "dumyBusOneOffRoad",
                    gm.busPostionOne,
                    "busPostionOne",
                    gm.busPostionOneOffRoad,
                    "busPostionOneOffRoad",
                    gm.kivoBusOne,
                    "kivoBusOne",
                    gm.carOneBtn,
                    "carOneBtn"};
        case 1:
            return {gm.dumyBusTwo,
                    "dumyBusTwo",
                    gm.dumyBusTwoOffRoad,
                    "dumyBusTwoOffRoad",
                    gm.busPostionTwo,
                    "busPostionTwo",
                    gm.busPostionTwoOffRoad,
                    "busPostionTwoOffRoad",
                    gm.kivoBusTwo,
                    "kivoBusTwo",
                    gm.carTwoBtn,
                    "carTwoBtn"};
        case 2:
            return {gm.dumyBusThree,
                    "dumyBusThree",
                    gm.dumyBusThreeOffRoad,
                    "dumyBusThreeOffRoad",
                    gm.busPostionThree,
                    "busPostionThree",
                    gm.busPostionThreeOffRoad,
                    "busPostionThreeOffRoad",
                    gm.kivoBusThree,
                    "kivoBusThree",
                    gm.carThreeBtn,
                    "carThreeBtn"};
        // Index 3 lands here, but so would 7 or -1, so the index has to pass `isBusIndex` before
        // this is called, as it does in `PickVihcles`.
        default:
            return {gm.dumyBusFour,
                    "dumyBusFour",
                    gm.dumyBusFourOffRoad,
                    "dumyBusFourOffRoad",
                    gm.busPostionFour,
                    "busPostionFour",
                    gm.busPostionFourOffRoad,
                    "busPostionFourOffRoad",
                    gm.kivoBusFour,
                    "kivoBusFour",
                    gm.carFourBtn,
                    "carFourBtn"};
    }
}

bool isBusIndex(int b) {
    return b >= 0 && b < kBusCount;
}

// Puts an object in the spawn point's pose in one move, switches it on and stops its body,
// which it returns.
Body* placeAt(SceneObject& object, const SceneObject& spawnPoint) {
    // The pose is set before the object is switched on, so it does not become active at its old
    // place.
    object.setPosition(spawnPoint.position());
    object.setRotation(spawnPoint.rotation());
    object.setActive(true);
    // Null when the object has no body; it has been moved and switched on by then, and callers
    // must test the result.
    Body* body = object.getComponent<Body>();
    if (body) {
        // Both speeds are cleared, or a body that was moving would carry its motion on from the
        // new place.
        body->velocity = {};
        body->angularVelocity = {};
    }
    return body;
}

}  // namespace

void GameManager::PickVihcles() {
    if (SceneObject* guide = engine().find("FootPng")) guide->destroy();

    show(blackTranstion, true, "blackTranstion");
    // The delayed call is made by name, so the string must follow a rename of the method. When the
    // intro comes here through `startInBus`, `endHandOver` lowers the same cover after 2 seconds
    // and this later call finds it down.
    invoke("BlackTranstion", 3);

    const int cityLevel = LevelManager::levelNo;
    const int offRoadLevel = LevelManager::levelNoTwo;

    PreferenceStore& store = prefs(engine());
    // A choice without a bus must not overwrite the bus a later drop-off start relies on.
    if (isBusIndex(vihcleIndex)) {
        store.setInt(keys::SelectedVehicle, vihcleIndex);
        store.save();
    } else {
        engine().log().warning("GameManager: no bus is chosen (vihcleIndex " +
                               std::to_string(vihcleIndex) +
                               "); no bus is placed and \"SelectedVehicle\" keeps its value");
    }

    show(pickVihcle, false, "pickVihcle");
    show(tpsController, false, "tpsController");

    enableDrivingCamera();
    show(kivoUI, true, "kivoUI");

    // `WaitingSound` reads the level when it runs, 2 seconds from now, not the copies taken above.
    invoke("WaitingSound", 2);

    const int character = store.getInt(keys::SelectedCharacter, 0);
    // The driver is set in every listed bus, not just the chosen one. With character 1 saved,
    // entry 1 of each `drivers` list is shown and the others are hidden.
    for (std::size_t i = 0; i < buses.size(); ++i) {
        showChosenEntry(buses[i].drivers, character, "buses[" + std::to_string(i) + "].drivers");
    }

    const int gameMode = store.getInt(keys::Mode, 0);
    if (gameMode == mode::City && cityLevel == 0) {
        if (!passengerLevels.empty()) {
            if (SceneObject* group = missing_.entry(passengerLevels[0].passengers, vihcleIndex,
                                                    "passengerLevels[0].passengers"))
                group->setActive(true);
        } else {
            missing_.has(nullptr, "passengerLevels[0]");
        }
    }
    // Off-road levels 0, 2 and 4 switch on a passenger group and switch off the first child of the
    // level root. Level 2 with bus 1 shows `passengerLevelsModeTwo[2].passengersModeTwo[1]` and
    // hides child 0 of `levelsOffRoad[2]`.
    if (gameMode == mode::OffRoad &&
        (offRoadLevel == 0 || offRoadLevel == 2 || offRoadLevel == 4)) {
        const auto at = static_cast<std::size_t>(offRoadLevel);
        // The outer list holds structs rather than scene objects, so its bound is tested here by
        // hand; `missing_.entry` then deals with the inner list.
        if (at < passengerLevelsModeTwo.size()) {
            const std::string field =
                "passengerLevelsModeTwo[" + std::to_string(offRoadLevel) + "].passengersModeTwo";
            if (SceneObject* group = missing_.entry(passengerLevelsModeTwo[at].passengersModeTwo,
                                                    vihcleIndex, field))
                group->setActive(true);
        } else {
            missing_.has(nullptr, "passengerLevelsModeTwo[" + std::to_string(offRoadLevel) + "]");
        }
        if (SceneObject* root = missing_.entry(levelsOffRoad, offRoadLevel, "levelsOffRoad")) {
            if (SceneObject* waiting = root->child(0)) waiting->setActive(false);
        }
    }

    if (isBusIndex(vihcleIndex)) spawnChosenBus(vihcleIndex);

    const std::vector<SceneObject*> particles = engine().findAllWithTag("Particle", false);
    if (particles.empty()) {
        engine().log().warning("No objects found with tag 'Particle'.");
    } else {
        for (SceneObject* p : particles) p->setActive(false);
    }
}

// The parked bus of the chosen index gives way to the drivable one, which shows the
// current level's destination board.
void GameManager::spawnChosenBus(int bus) {
    const BusRefs refs = busRefs(*this, bus);
    // A bus without an entry in `doors` leaves `currentDoor` as it was, the same rule as in
    // `SetActiveDoor`.
    if (static_cast<std::size_t>(bus) < doors.size()) currentDoor = bus;
    if (SceneObject* map = missing_.entry(miniMapRender, bus, "miniMapRender"))
        map->setActive(true);
    show(refs.paintButton, true, refs.paintButtonField);

    const int gameMode = prefs(engine()).getInt(keys::Mode, 0);
    // Works on the lists of one mode; `boards` is the child of the bus object that holds that
    // mode's boards, 0 for city and 1 for off-road. Bus 1 on off-road level 3 hides
    // `dumyBusTwoOffRoad[3]`, moves `kivoCars[1]` to `busPostionTwoOffRoad[3]` and shows child 3
    // of child 1 of `kivoBusTwo`.
    auto place = [&](const std::vector<SceneObject*>& parked, const char* parkedField,
                     const std::vector<SceneObject*>& starts, const char* startField, int level,
                     int boards) {
        if (SceneObject* dummy = missing_.entry(parked, level, parkedField))
            dummy->setActive(false);
        SpawnCarAt(missing_.entry(starts, level, startField), bus);
        if (!missing_.has(refs.busObject, refs.busObjectField)) return;
        SceneObject* levelBoards = refs.busObject->child(boards);
        // A level beyond the last board shows none and is not reported.
        if (levelBoards && level >= 0 &&
            static_cast<std::size_t>(level) < levelBoards->childCount())
            levelBoards->child(level)->setActive(true);
    };
    if (gameMode == mode::City) {
        place(refs.parkedCity, refs.parkedCityField, refs.startCity, refs.startCityField,
              LevelManager::levelNo, 0);
    }
    if (gameMode == mode::OffRoad) {
        place(refs.parkedOffRoad, refs.parkedOffRoadField, refs.startOffRoad,
              refs.startOffRoadField, LevelManager::levelNoTwo, 1);
    }
}

void GameManager::SpawnCarAt(SceneObject* spawnPoint, int carIndex) {
    // The bus that moves comes from `kivoCars`, while its boards come from `kivoBusOne` to
    // `kivoBusFour`, so the list must keep the same bus order as those fields.
    SceneObject* car = missing_.entry(kivoCars, carIndex, "kivoCars");
    if (!car || !spawnPoint) return;
    // Sleeping keeps the physics from moving the bus until something wakes the body. The walker in
    // `SpawnPlayerImmediate` is placed without this.
    if (Body* body = placeAt(*car, *spawnPoint)) body->sleep();
}

void GameManager::SpawnPlayerImmediate(SceneObject* spawnPoint) {
    const int character = prefs(engine()).getInt(keys::SelectedCharacter, 0);
    SceneObject* walker = missing_.entry(characters, character, "characters");
    if (!walker || !spawnPoint) return;
    placeAt(*walker, *spawnPoint);
}

// Shows the entry of the chosen index and hides every other; an index outside the list
// shows none of them, with a warning.
void GameManager::showChosenEntry(const std::vector<SceneObject*>& entries, int index,
                                  std::string_view field) {
    // The others go off first and the chosen one is switched on last, without being switched off
    // in between. Index 1 of three entries turns off 0 and 2, then turns on 1.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] && static_cast<int>(i) != index) entries[i]->setActive(false);
    }
    if (SceneObject* chosen = missing_.entry(entries, index, field)) chosen->setActive(true);
}

void GameManager::enableDrivingCamera() {
    if (!missing_.has(kivoCamera, "kivoCamera")) return;
    if (auto* camera = kivoCamera->getComponent<Camera>();
        missing_.has(camera, "kivoCamera (its camera)"))
        camera->setEnabled(true);
}

void GameManager::SetActiveDoor(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < doors.size()) currentDoor = index;
}

void GameManager::BlackTranstion() {
    show(blackTranstion, false, "blackTranstion");
}

// Reads the city level in either mode.
void GameManager::WaitingSound() {
    if (LevelManager::levelNo == 1 && missing_.has(saveJourney, "saveJourney")) saveJourney->play();
    if (LevelManager::levelNo == 0 && missing_.has(passengerWaiting, "passengerWaiting"))
        passengerWaiting->play();
}

}  // namespace bd
