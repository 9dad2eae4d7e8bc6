#pragma once

namespace bd {

class Scene;

// The first scene: the music that plays across scenes, the ad manager and the splash.
void buildSplashScene(Scene& scene);

}  // namespace bd
