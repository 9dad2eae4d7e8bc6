#pragma once

#include <optional>
#include <vector>

#include "platform/core/Math.h"

namespace bd {

class Engine;
class VehicleController;
struct RunnerExtensions;

// The way the runner's pilot drives `bus`: a few metres straight on from where it stands,
// then the scene's route (its right-hand lane) to `to`, or to its end; empty when the scene
// has no route and no `to` is given.
std::vector<Vec3> pilotWay(Engine& e, const VehicleController& bus, std::optional<Vec3> to);

// The runner's `pilot`, carried out by the vehicle kit's player vehicle on its keys.
void installPilotCommand(RunnerExtensions& extensions);

}  // namespace bd
