#pragma once

namespace bd {

class Scene;

// The ad manager's object in the first scene, with its ad-unit ids and flags; it keeps
// itself across loads.
void buildAdManager(Scene& scene);

}  // namespace bd
