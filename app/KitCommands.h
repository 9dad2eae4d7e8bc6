#pragma once

namespace bd {

struct RunnerExtensions;

// The runner's `drive`, `speed` and `walk-to`, carried out by the vehicle kit's player
// vehicle and the character kit's walker.
void installKitCommands(RunnerExtensions& extensions);

}  // namespace bd
