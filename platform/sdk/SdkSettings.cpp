/*
 * Looks the settings up among the engine's services and adds default ones if absent.
 */
#include "platform/sdk/SdkSettings.h"

#include "platform/core/Engine.h"

namespace bd {

SdkSettings& sdkSettings(Engine& engine) {
    if (SdkSettings* found = engine.findService<SdkSettings>()) return *found;
    return engine.emplaceService<SdkSettings>();
}

}  // namespace bd
