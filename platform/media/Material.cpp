/*
 * Destroying a material makes the current engine's render settings, if there are any, forget its
 * address.
 */
#include "platform/media/Material.h"

#include "platform/core/Engine.h"
#include "platform/media/RenderSettings.h"

namespace bd {

Material::~Material() {
    if (!Engine::exists()) return;
    if (auto* settings = Engine::current().findService<RenderSettings>()) {
        settings->forget(this);
    }
}

}  // namespace bd
