#include "app/RunnerExtensions.h"

namespace bd {

RunnerExtensions& runnerExtensions() {
    static RunnerExtensions extensions = [] {
        RunnerExtensions e;
        installRunnerExtensions(e);
        return e;
    }();
    return extensions;
}

void installRunnerExtensions(RunnerExtensions&) {
    // The vehicle kit's drive and speed and the character kit's walk-to are installed
    // here once those kits exist.
}

}  // namespace bd
