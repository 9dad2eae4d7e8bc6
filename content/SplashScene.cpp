#include "content/SplashScene.h"

#include "Scripts/SplashLoading.h"
#include "content/AdsContent.h"
#include "content/InterfaceSprites.h"
#include "content/MenuMusic.h"
#include "content/ScreenLayout.h"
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
    SceneObject& label = card.addChild("Caption");
    label.addComponent<Text>(std::move(caption));
    place(label, at(0.5f, 0, 0, 230, 1200, 150));
    styleLabel(label, {1, 1, 1, 1});
    return card;
}
}  // namespace

void buildSplashScene(Scene& scene) {
    // The music object lives in the first scene so that its instance exists before the
    // main menu and the gameplay scene ask for it.
    buildMenuMusic(scene);
    buildAdManager(scene);

    addInterfaceSprites(scene.engine());
    SceneObject& canvas = scene.createRoot("Canvas");
    makeCanvas(canvas);
    // Behind the pictures, where a screen is wider or narrower than they are.
    canvas.addComponent<Image>().color = {0.04f, 0.06f, 0.1f, 1};
    SceneObject& intro = screen(canvas, "introVideo", "StudioIntro", "busdrive");
    SceneObject& second = screen(canvas, "splashTwo", "SplashTwo", "Bus Drive");
    SceneObject& hint = second.addChild("Hint");
    hint.addComponent<Text>("Getting the buses ready");
    place(hint, at(0.5f, 0, 0, 110, 1000, 70));
    styleLabel(hint, {0.9f, 0.9f, 0.9f, 1});

    // On a root of its own: it keeps its object a second into the main menu, and the
    // splash screens must not come along.
    auto& splash = scene.createRoot("SplashLoading").addComponent<SplashLoading>();
    splash.introVideo = intro.handle();
    splash.splashTwo = second.handle();
}

}  // namespace bd
