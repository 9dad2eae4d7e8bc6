#include "content/SplashScene.h"

#include "content/AdsContent.h"

namespace bd {

void buildSplashScene(Scene& scene) { buildAdManager(scene); }

}  // namespace bd
