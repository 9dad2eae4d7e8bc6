#include <array>

#include "Scripts/GameManager.h"
#include "Scripts/LevelManager.h"
#include "content/GamePlayParts.h"
#include "content/LevelTables.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/PathFollower.h"
#include "platform/media/Camera.h"

namespace bd {

namespace {
// Puts a city cut scene over the level being played each time it is shown: the city's
// levels lie apart and a level's world is built only when it is played, so a scene fixed
// at one place would show the others nothing but sky.
class OverPlayedCityLevel : public Behaviour {
  public:
    void onEnable() override {
        const auto& levels = cityLevelLayouts();
        const int played = LevelManager::levelNo;
        if (played >= 0 && played < static_cast<int>(levels.size()))
            object().setPosition(levels[static_cast<std::size_t>(played)].origin);
    }
    const TypeInfo& typeInfo() const override {
        static const TypeInfo info = TypeBuilder<OverPlayedCityLevel>("OverPlayedCityLevel").build();
        return info;
    }
};

// A cut scene runs by itself while active: its camera flies a fixed path over the scene's
// length, from the start each time the scene is shown.
// Each scene flies over the start of a level that plays it: `at(i)` is where entry i lies.
// The length of the flight below, flown over the scene's length.
constexpr double kFlightMetres = 122.6;

template <typename Where>
void addCutScenes(SceneObject& root, const char* field, const std::vector<CutSceneEntry>& table,
                  std::vector<SceneObject*>& entries, Where at) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        const CutSceneEntry& entry = table[i];
        SceneObject& scene = addInactive(root, entryName(field, static_cast<int>(i)), at(i));
        addObject(scene, entry.name);
        SceneObject& camera = addObject(scene, "Camera", {0, 30, -60});
        camera.setLocalRotation(Quat::euler(20, 0, 0));  // looking down on the road ahead
        camera.addComponent<Camera>().depth = 5;
        auto& flight = camera.addComponent<PathFollower>();
        // Over the depot and down onto the first street, clear of the blocks beside it.
        flight.waypoints = {{0, 30, -60}, {8, 22, -20}, {0, 12, 60}};
        flight.speed = static_cast<float>(kFlightMetres / entry.seconds);
        flight.restartWhenActivated = true;
        entries.push_back(&scene);
    }
}
}  // namespace

void buildCutScenes(GamePlayBuild& build) {
    SceneObject& root = build.scene.createRoot("CutScenes");
    // The city's scenes (intros and speed-camera scenes) are shared by its levels: each
    // moves over the level played when it is shown.
    addCutScenes(root, "cutSceneIntro", cityCutScenes(), build.gm.cutSceneIntro,
                 [](std::size_t) { return Vec3{}; });
    for (SceneObject* scene : build.gm.cutSceneIntro) scene->addComponent<OverPlayedCityLevel>();
    // Off-road: entries 0 and 1 open level 0, entry 2 level 2 and entry 3 level 4.
    addCutScenes(root, "cutSceneIntroTwo", offRoadCutScenes(), build.gm.cutSceneIntroTwo,
                 [](std::size_t i) {
                     constexpr std::array<std::size_t, 4> kLevelOf = {0, 0, 2, 4};
                     const auto& levels = offRoadLevelLayouts();
                     const std::size_t level = i < kLevelOf.size() ? kLevelOf[i] : 0;
                     return level < levels.size() ? levels[level].origin : Vec3{};
                 });
}

}  // namespace bd
