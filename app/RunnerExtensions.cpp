#include "app/RunnerExtensions.h"

#include "app/KitCommands.h"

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
}

}  // namespace bd
