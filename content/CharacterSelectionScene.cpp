#include "content/CharacterSelectionScene.h"

#include <array>
#include <string>

#include "Scripts/CameraRotation.h"
#include "Scripts/CharacterSelection.h"
#include "content/InterfaceSprites.h"
#include "content/LoadingCover.h"
#include "content/ScreenLayout.h"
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
    o.addComponent<Image>().color = {0.95f, 0.75f, 0.2f, 1};
    o.addComponent<Text>(std::move(caption)).color = {0.15f, 0.1f, 0.05f, 1};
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
        SceneObject& name = card.addChild("Name");
        name.addComponent<Text>(kDrivers[i].name).color = {1, 0.85f, 0.3f, 1};
        place(name, Anchoring{0, 1, 1, 1, 30, -110, -30, -20});
        SceneObject& about = card.addChild("About");
        about.addComponent<Text>(kDrivers[i].card).color = {1, 1, 1, 1};
        place(about, Anchoring{0, 0, 1, 1, 30, 30, -30, -130});
        place(card, at(0, 0.5f, 300, -80, 480, 420));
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

    addInterfaceSprites(scene.engine());
    SceneObject& canvas = scene.createRoot("Canvas");
    makeCanvas(canvas);
    SceneObject& title = canvas.addChild("Title");
    title.addComponent<Text>("Choose your driver").color = {1, 1, 1, 1};
    place(title, at(0.5f, 1, 0, -300, 1100, 120));
    SceneObject& wallet = canvas.addChild("Wallet");
    place(wallet, at(1, 1, -340, -300, 620, 90));
    for (const char* which : {"coin", "dimond"}) {
        SceneObject& pill = wallet.addChild(which);
        Text& amount = pill.addComponent<Text>("0");
        styleLabel(pill, {1, 1, 1, 1}, {0, 0, 0, 0.45f});
        SceneObject& icon = pill.addChild("Icon");
        setSprite(icon, which == std::string("coin") ? "coin" : "diamond");
        place(icon, at(0, 0.5f, 48, 0, 64, 64));
        (which == std::string("coin") ? selection.coin : selection.dimond) = &amount;
    }
    place(*wallet.child(0), Anchoring::stretch(0, 0, 0.48f, 1));
    place(*wallet.child(1), Anchoring::stretch(0.52f, 0, 1, 1));
    addDrivers(scene, canvas, selection);

    place(button(canvas, "PreviousButton", "<", selection, "PreviousCharacter").object(),
          at(0.5f, 0.5f, -330, -20, 150, 150));
    place(button(canvas, "NextButton", ">", selection, "NextCharacter").object(),
          at(0.5f, 0.5f, 330, -20, 150, 150));
    Button& drive = button(canvas, "SelectButton", "Drive", selection, "SelectCharacter");
    drive.object().getComponent<Image>()->color = {0.25f, 0.75f, 0.35f, 1};
    place(drive.object(), at(0.5f, 0, 0, 120, 480, 140));
    place(button(canvas, "BackButton", "Back", selection, "Back").object(),
          at(0, 1, 150, -300, 220, 100));
    // Last, so that it covers the buttons while the gameplay scene is on its way.
    selection.loading = &buildLoadingCover(canvas, "loading");
}

}  // namespace bd
