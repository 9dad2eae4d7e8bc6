#include "content/LoadingCover.h"

#include "Scripts/LoadingCounter.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bd {

SceneObject& buildLoadingCover(SceneObject& parent, std::string name) {
    SceneObject& cover = parent.addChild(std::move(name));
    // Hidden in the scene as built, so the counter's first run starts when it is shown.
    cover.setActive(false);
    cover.addComponent<Image>().color = {0, 0, 0, 0.85f};
    cover.addChild("Caption").addComponent<Text>("Loading");
    Text& count = cover.addChild("counterText").addComponent<Text>("0");
    // The number alone is the counter's; the sign beside it belongs to the cover.
    cover.addChild("Percent").addComponent<Text>("%");
    cover.addComponent<LoadingCounter>().counterText = &count;
    return cover;
}

}  // namespace bd
