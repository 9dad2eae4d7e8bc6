#include <string>
#include <vector>

#include "Scripts/GameManager.h"
#include "Scripts/SpeedFineTrigger.h"
#include "content/GamePlayParts.h"
#include "content/LevelTables.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace bd {

namespace {

template <class C>
C* componentOf(SceneObject* parent, const char* name) {
    SceneObject* o = parent ? parent->findDescendant(name) : nullptr;
    return o ? o->getComponent<C>() : nullptr;
}

void bind(SceneObject* panel, const char* name, GameManager& gm, const char* operation) {
    if (auto* button = componentOf<Button>(panel, name)) button->addOnClick(gm, operation);
}

// The cameras of one mode's levels, each with the limit of its row in the level table.
void equipCameras(GameManager& gm, const std::vector<SceneObject*>& roots,
                  const std::vector<LevelLayout>& layouts) {
    for (std::size_t n = 0; n < roots.size() && n < layouts.size(); ++n) {
        SceneObject* cameras = roots[n] ? roots[n]->findDescendant("SpeedCameras") : nullptr;
        if (!cameras) continue;
        for (std::size_t i = 0; i < layouts[n].cameras.size(); ++i) {
            SceneObject* spot = cameras->findDescendant("SpeedCamera" + std::to_string(i));
            if (!spot) continue;
            auto& camera = spot->addComponent<SpeedFineTrigger>();
            camera.speedLimit = layouts[n].cameras[i].limit;
            camera.cameraImage = spot->findDescendant("cameraImage");
            camera.screenshotImage = componentOf<RawImage>(gm.finePanel, "screenshotImage");
            camera.speedText = componentOf<Text>(gm.finePanel, "speedText");
            camera.KMHtext = componentOf<Text>(gm.kivoUI, "KMHtext");
        }
    }
}

}  // namespace

// The speed cameras along the routes and the buttons of the fine panels. Runs after the
// levels and the interface, whose objects it equips.
void buildSpeedCameras(GamePlayBuild& build) {
    GameManager& gm = build.gm;
    equipCameras(gm, gm.levels, cityLevelLayouts());
    equipCameras(gm, gm.levelsOffRoad, offRoadLevelLayouts());
    bind(gm.finePanel, "PayFineButton", gm, "PayFine");
    bind(gm.finePanel, "PayFineShowButton", gm, "PayFineShow");
    bind(gm.watchAdPanel, "WatchAdButton", gm, "WatchAd");
}

}  // namespace bd
