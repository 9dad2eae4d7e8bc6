/*
 * Creates the controller, then runs the part builders on one shared record. Order matters: speed
 * cameras, stops and world come last because they equip what earlier builders made.
 */
#include "content/GamePlayScene.h"

#include "Scripts/GameManager.h"
#include "content/GamePlayParts.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace bd {

void buildGamePlayScene(Scene& scene) {
    GameManager& gm = scene.createRoot("GameManager").addComponent<GameManager>();
    GamePlayBuild build{scene, gm};
    buildLevels(build);
    buildVehicles(build);
    buildWalkers(build);
    buildAudio(build);
    buildWeather(build);
    buildCutScenes(build);
    buildInterface(build);
    buildSpeedCameras(build);
    buildStops(build);
    buildWorld(build);
}

}  // namespace bd
