#pragma once

namespace bd {

struct RunnerExtensions;

// The runner's `pilot`, carried out by the vehicle kit's player vehicle on its keys.
void installPilotCommand(RunnerExtensions& extensions);

}  // namespace bd
