#include "Scripts/GameManager.h"
#include "content/GamePlayParts.h"
#include "content/LevelTables.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/PathFollower.h"
#include "platform/media/Camera.h"

namespace bd {

namespace {
// A cut scene runs by itself while active: its camera flies a fixed path over the scene's
// length, from the start each time the scene is shown.
void addCutScenes(SceneObject& root, const char* field, const std::vector<CutSceneEntry>& table,
                  std::vector<SceneObject*>& entries) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        const CutSceneEntry& entry = table[i];
        SceneObject& scene = addInactive(root, entryName(field, static_cast<int>(i)));
        addObject(scene, entry.name);
        SceneObject& camera = addObject(scene, "Camera", {0, 30, -60});
        camera.addComponent<Camera>().depth = 5;
        auto& flight = camera.addComponent<PathFollower>();
        flight.waypoints = {{0, 30, -60}, {40, 20, 0}, {0, 12, 60}};
        flight.speed = static_cast<float>(170.0 / entry.seconds);
        flight.restartWhenActivated = true;
        entries.push_back(&scene);
    }
}
}  // namespace

void buildCutScenes(GamePlayBuild& build) {
    SceneObject& root = build.scene.createRoot("CutScenes");
    addCutScenes(root, "cutSceneIntro", cityCutScenes(), build.gm.cutSceneIntro);
    addCutScenes(root, "cutSceneIntroTwo", offRoadCutScenes(), build.gm.cutSceneIntroTwo);
}

}  // namespace bd
