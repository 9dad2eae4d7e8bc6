#pragma once

#include <vector>

#include "Scripts/MissingRefs.h"
#include "platform/core/Behaviour.h"

namespace bd {

class GameManager;
class SceneObject;

// The trigger volume at a level's final stop: the player's bus driving in stops there, the
// traffic goes, and the arrival sequence brings out the door button and the passengers.
class LevelEnd : public Behaviour {
  public:
    // The traffic kit keeps its spawned vehicles under one object of this name.
    static constexpr const char* kTrafficContainer = "TrafficSpawnedVehicles";

    // The controller's bus objects, one per bus index.
    std::vector<SceneObject*> dummyVehicles;

    void onCreate() override;
    void onTriggerEnter(Collider& other) override;

    // The arrival: black cover and stop camera, the bus placed at the stop, sound back,
    // the bus frozen, then the door button and the level's passengers.
    Sequence Delay();

    const TypeInfo& typeInfo() const override;

  private:
    void placeBus(GameManager& gm, bool city, int level);
    void bringOutPassengers(GameManager& gm, int gameMode, int cityLevel, int offRoadLevel);

    GameManager* gm_ = nullptr;
    MissingRefs missing_{"LevelEnd"};
};

}  // namespace bd
