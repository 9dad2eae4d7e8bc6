#include "content/CharacterSelectionScene.h"

#include <array>
#include <string>

#include "Scripts/CameraRotation.h"
#include "Scripts/CharacterSelection.h"
#include "content/LoadingCover.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/media/AnimationController.h"
#include "platform/media/ParticleEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bd {

namespace {

struct Driver {
    const char* name;
    const char* card;
};
// The same drivers, in the same order, as the gameplay scene's walkers and seated drivers:
// "SelectedCharacter" indexes both.
constexpr std::array<Driver, 4> kDrivers = {{
    {"Sam", "Twelve years on the city loop. Never late, never rushed."},
    {"Nora", "Knows every mountain pass by heart, snow or shine."},
    {"Eli", "Fresh from driving school and keen to prove it."},
    {"Rosa", "Night routes are her speciality; passengers sleep soundly."},
}};
// The driver shown first on every visit; only its entries are active as built.
constexpr int kFirstShown = 0;

std::string entryOf(const char* field, std::size_t index) {
    return std::string(field) + "[" + std::to_string(index) + "]";
}

Button& button(SceneObject& parent, std::string name, std::string caption,
               CharacterSelection& target, std::string operation) {
    SceneObject& o = parent.addChild(std::move(name));
    o.addComponent<Image>();
    o.addComponent<Text>(std::move(caption));
    Button& b = o.addComponent<Button>();
    b.addOnClick(target, std::move(operation));
    return b;
}

void addDrivers(Scene& scene, SceneObject& canvas, CharacterSelection& selection) {
    SceneObject& stage = scene.createRoot("Characters");
    // The player turns the drivers on show by dragging across the screen.
    stage.addComponent<CameraRotation>();
    SceneObject& effects = scene.createRoot("Effects");
    for (std::size_t i = 0; i < kDrivers.size(); ++i) {
        const bool shown = static_cast<int>(i) == kFirstShown;
        SceneObject& figure = stage.addChild(entryOf("characters", i));
        figure.addComponent<AnimationController>("Idle");
        figure.setActive(shown);
        selection.characters.push_back(&figure);

        SceneObject& card = canvas.addChild(entryOf("information", i));
        card.addComponent<Image>().color = {0, 0, 0, 0.5f};
        card.addChild("Name").addComponent<Text>(kDrivers[i].name);
        card.addChild("About").addComponent<Text>(kDrivers[i].card);
        card.setActive(shown);
        selection.information.push_back(&card);

        SceneObject& effect = effects.addChild(entryOf("particle", i));
        effect.addComponent<ParticleEffect>().play();
        effect.setActive(shown);
        selection.particle.push_back(&effect);
    }
}

}  // namespace

void buildCharacterSelectionScene(Scene& scene) {
    auto& selection = scene.createRoot("CharacterSelection").addComponent<CharacterSelection>();
    selection.currentIndex = kFirstShown;

    SceneObject& canvas = scene.createRoot("Canvas");
    canvas.addChild("Title").addComponent<Text>("Choose your driver");
    SceneObject& wallet = canvas.addChild("Wallet");
    selection.coin = &wallet.addChild("coin").addComponent<Text>("0");
    selection.dimond = &wallet.addChild("dimond").addComponent<Text>("0");
    addDrivers(scene, canvas, selection);

    button(canvas, "PreviousButton", "<", selection, "PreviousCharacter");
    button(canvas, "NextButton", ">", selection, "NextCharacter");
    button(canvas, "SelectButton", "Drive", selection, "SelectCharacter");
    button(canvas, "BackButton", "Back", selection, "Back");
    // Last, so that it covers the buttons while the gameplay scene is on its way.
    selection.loading = &buildLoadingCover(canvas, "loading");
}

}  // namespace bd
