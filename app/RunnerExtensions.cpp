/*
 * Fills one shared set of command handlers on first use by running the kit and pilot installers
 * over an empty one; later calls return that same object.
 */
#include "app/RunnerExtensions.h"

#include "app/KitCommands.h"
#include "app/PilotCommand.h"

namespace bd {

RunnerExtensions& runnerExtensions() {
    static RunnerExtensions extensions = [] {
        RunnerExtensions e;
        installRunnerExtensions(e);
        return e;
    }();
    return extensions;
}

void installRunnerExtensions(RunnerExtensions& extensions) {
    installKitCommands(extensions);
    installPilotCommand(extensions);
}

}  // namespace bd
