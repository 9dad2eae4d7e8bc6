#include "content/LoadingCover.h"

#include "Scripts/LoadingCounter.h"
#include "content/ScreenLayout.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bd {

SceneObject& buildLoadingCover(SceneObject& parent, std::string name) {
    SceneObject& cover = parent.addChild(std::move(name));
    // Hidden in the scene as built, so the counter's first run starts when it is shown.
    cover.setActive(false);
    // Opaque: what it covers is being left, and a panel showing through would read as
    // part of the loading screen.
    cover.addComponent<Image>().color = {0, 0, 0, 1};
    SceneObject& caption = cover.addChild("Caption");
    caption.addComponent<Text>("Loading");
    place(caption, at(0.5f, 0.5f, 0, 0, 900, 120));
    styleLabel(caption, {1, 1, 1, 1});
    // The bus that drives across while the counter runs.
    SceneObject& bus = cover.addChild("Picture");
    setSprite(bus, "loading_bus");
    place(bus, at(0.5f, 0.5f, 0, 170, 300, 150));
    SceneObject& counter = cover.addChild("counterText");
    Text& count = counter.addComponent<Text>("0");
    place(counter, at(0.5f, 0.5f, -25, -130, 110, 110));
    styleLabel(counter, {1, 0.85f, 0.3f, 1});
    // The number alone is the counter's; the sign beside it belongs to the cover.
    SceneObject& percent = cover.addChild("Percent");
    percent.addComponent<Text>("%");
    place(percent, at(0.5f, 0.5f, 45, -130, 50, 110));
    styleLabel(percent, {1, 0.85f, 0.3f, 1});
    cover.addComponent<LoadingCounter>().counterText = &count;
    return cover;
}

}  // namespace bd
