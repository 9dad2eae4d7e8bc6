#include "content/SplashScene.h"

#include "Scripts/SplashLoading.h"
#include "content/AdsContent.h"
#include "content/MenuMusic.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bd {

namespace {
// A full-screen card, hidden as built: the splash shows each in its turn.
SceneObject& screen(SceneObject& canvas, std::string name, std::string sprite,
                    std::string caption) {
    SceneObject& card = canvas.addChild(std::move(name));
    card.setActive(false);
    card.addComponent<Image>().sprite = std::move(sprite);
    card.addChild("Caption").addComponent<Text>(std::move(caption));
    return card;
}
}  // namespace

void buildSplashScene(Scene& scene) {
    // The music object lives in the first scene so that its instance exists before the
    // main menu and the gameplay scene ask for it.
    buildMenuMusic(scene);
    buildAdManager(scene);

    SceneObject& canvas = scene.createRoot("Canvas");
    SceneObject& intro = screen(canvas, "introVideo", "StudioIntro", "busdrive");
    SceneObject& second = screen(canvas, "splashTwo", "SplashTwo", "Bus Drive");
    second.addChild("Hint").addComponent<Text>("Getting the buses ready");

    // On a root of its own: it keeps its object a second into the main menu, and the
    // splash screens must not come along.
    auto& splash = scene.createRoot("SplashLoading").addComponent<SplashLoading>();
    splash.introVideo = intro.handle();
    splash.splashTwo = second.handle();
}

}  // namespace bd
