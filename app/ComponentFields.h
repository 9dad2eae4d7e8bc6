#pragma once

#include <optional>
#include <string>

#include "app/ObjectLookup.h"

namespace bd {

class Engine;

// Fields of the engine's own components and services, which have no registry of their
// own, readable by `expect field` as a behaviour's are: Camera.enabled, Body.isKinematic,
// Collider.enabled, AnimationController.PARAM (any bool parameter) and .state,
// VisualShape.texture, RawImage.textureSize, VehicleKit.mobileControl,
// MATERIAL:Material.texture (a material by its name), and every
// behaviour's `enabled`. None when TYPE is not an engine component the runner reads;
// throws ScriptError when it is but the object, the component or the field is not there.
std::optional<std::string> engineFieldText(Engine& engine, const MemberRef& ref);

// The engine types and their fields, for help and error messages.
std::string engineFieldList();

}  // namespace bd
