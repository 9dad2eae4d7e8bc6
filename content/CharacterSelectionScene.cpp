/*
 * Builds the driver choice screen: a lit 3D stage with one figure per entry of kDrivers, and a
 * canvas with the matching cards, the wallet, the buttons and the loading cover. The
 * CharacterSelection component is made first, because later steps hand it pointers to what they
 * create and the buttons name operations on it. Its characters, information and particle lists are
 * filled side by side, so one index means the same driver in each.
 */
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
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/ParticleEffect.h"
#include "platform/media/VisualShape.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bd {

namespace {

struct Driver {
    const char* name;
    const char* card;
    Color clothes;
};
// The same drivers, in the same order, as the gameplay scene's walkers and seated drivers:
// "SelectedCharacter" indexes both.
constexpr std::array<Driver, 4> kDrivers = {{
    {"Sam", "Twelve years on the city loop. Never late, never rushed.", {0.2f, 0.35f, 0.7f, 1}},
    {"Nora", "Knows every mountain pass by heart, snow or shine.", {0.7f, 0.2f, 0.25f, 1}},
    {"Eli", "Fresh from driving school and keen to prove it.", {0.25f, 0.6f, 0.3f, 1}},
    {"Rosa", "Night routes are her speciality; passengers sleep soundly.", {0.55f, 0.3f, 0.65f, 1}},
}};
// The driver shown first on every visit; only its entries are active as built.
constexpr int kFirstShown = 0;

std::string entryOf(const char* field, std::size_t index) {
    return std::string(field) + "[" + std::to_string(index) + "]";
}

// The operation is passed by name as a string, so the compiler does not check it: renaming one on
// CharacterSelection means changing the caller here too. The result lets the caller place or
// recolour the button.
Button& button(SceneObject& parent, std::string name, std::string caption,
               CharacterSelection& target, std::string operation) {
    SceneObject& o = parent.addChild(std::move(name));
    o.addComponent<Image>().color = {0.95f, 0.75f, 0.2f, 1};
    o.addComponent<Text>(std::move(caption)).color = {0.15f, 0.1f, 0.05f, 1};
    Button& b = o.addComponent<Button>();
    b.addOnClick(target, std::move(operation));
    return b;
}

SceneObject& addShape(SceneObject& parent, std::string name, VisualShape::Kind kind, Vec3 size,
                      Material& material, Vec3 at) {
    SceneObject& part = parent.addChild(std::move(name));
    part.setLocalPosition(at);
    part.addComponent<VisualShape>(kind, size, &material);
    return part;
}

// A driver standing on the turntable, facing the camera: legs, body in the driver's own
// colours, arms and head.
void dressDriver(Scene& scene, SceneObject& figure, std::size_t i, Material& skin,
                 Material& trousers) {
    using Kind = VisualShape::Kind;
    // One material per driver, such as ClothesSam, while skin and trousers are shared: a change to
    // either of those shows on all four figures.
    Material& clothes = scene.makeAsset<Material>(std::string("Clothes") + kDrivers[i].name,
                                                  kDrivers[i].clothes);
    // Each leg is 0.85 tall with its centre at 0.425, which puts the soles at height 0. At 0.16
    // wide and 0.11 off the middle, the legs leave a gap of 0.06 between them.
    for (float x : {-0.11f, 0.11f})
        addShape(figure, x < 0 ? "LegLeft" : "LegRight", Kind::Box, {0.16f, 0.85f, 0.2f},
                 trousers, {x, 0.425f, 0});
    addShape(figure, "Torso", Kind::Capsule, {0.46f, 0.85f, 0.3f}, clothes, {0, 1.25f, 0});
    // An arm's inner side is at 0.3 - 0.065 = 0.235, just outside the torso's half width of 0.23,
    // so a wider torso needs the arms moved out.
    for (float x : {-0.3f, 0.3f})
        addShape(figure, x < 0 ? "ArmLeft" : "ArmRight", Kind::Capsule, {0.13f, 0.7f, 0.13f},
                 clothes, {x, 1.2f, 0});
    addShape(figure, "Head", Kind::Sphere, {0.26f, 0.28f, 0.26f}, skin, {0, 1.83f, 0});
}

// The stage: a turntable under the driver on show, lit from the front, seen by the scene's
// camera between the < and > buttons.
void addStage(Scene& scene) {
    SceneObject& eye = scene.createRoot("DriverCamera");
    eye.setLocalPosition({0, 1.0f, 7.0f});
    // The eye stands on the positive z side, so it needs the half turn to look back at the origin,
    // where the figures stand.
    eye.setLocalRotation(Quat::euler(0, 180, 0));
    Camera& camera = eye.addComponent<Camera>();
    camera.background = {0.12f, 0.14f, 0.2f, 1};
    camera.fieldOfView = 40;
    SceneObject& sun = scene.createRoot("StageLight");
    // Only 20 degrees off the camera's own heading of 180, so the light falls on the side the
    // camera sees.
    sun.setLocalRotation(Quat::euler(35, 160, 0));
    sun.addComponent<Light>().intensity = 1.1f;
    SceneObject& floor = scene.createRoot("Turntable");
    Material& base = scene.makeAsset<Material>("Turntable", Color{0.35f, 0.37f, 0.42f, 1});
    floor.addComponent<VisualShape>(VisualShape::Kind::Cylinder, Vec3{1.8f, 0.1f, 1.8f}, &base);
    // Lowered by half its thickness of 0.1, which brings the top to height 0, level with the
    // soles.
    floor.setLocalPosition({0, -0.05f, 0});
}

// Appends to the selection's three lists without clearing them, so it must run once for each
// CharacterSelection.
void addDrivers(Scene& scene, SceneObject& canvas, CharacterSelection& selection) {
    addStage(scene);
    Material& skin = scene.makeAsset<Material>("DriverSkin", Color{0.93f, 0.75f, 0.6f, 1});
    Material& trousers = scene.makeAsset<Material>("DriverTrousers", Color{0.18f, 0.18f, 0.22f, 1});
    SceneObject& stage = scene.createRoot("Characters");
    // The player turns the drivers on show by dragging across the screen.
    stage.addComponent<CameraRotation>();
    SceneObject& effects = scene.createRoot("Effects");
    for (std::size_t i = 0; i < kDrivers.size(); ++i) {
        const bool shown = static_cast<int>(i) == kFirstShown;
        SceneObject& figure = stage.addChild(entryOf("characters", i));
        figure.addComponent<AnimationController>("Idle");
        dressDriver(scene, figure, i, skin, trousers);
        figure.setActive(shown);
        selection.characters.push_back(&figure);

        SceneObject& card = canvas.addChild(entryOf("information", i));
        card.addComponent<Image>().color = {0, 0, 0, 0.5f};
        SceneObject& name = card.addChild("Name");
        name.addComponent<Text>(kDrivers[i].name).color = {1, 0.85f, 0.3f, 1};
        // The name fills the strip from 20 to 110 below the card's top; the text under it starts
        // at 130, which leaves 20 between them.
        place(name, Anchoring{0, 1, 1, 1, 30, -110, -30, -20});
        SceneObject& about = card.addChild("About");
        about.addComponent<Text>(kDrivers[i].card).color = {1, 1, 1, 1};
        place(about, Anchoring{0, 0, 1, 1, 30, 30, -30, -130});
        place(card, at(0, 0.5f, 300, -80, 480, 420));
        card.setActive(shown);
        selection.information.push_back(&card);

        SceneObject& effect = effects.addChild(entryOf("particle", i));
        // A glitter rising round the turntable's rim, below the driver's knees: the
        // figure on show and the title stay clear of it.
        auto& glitter = effect.addComponent<ParticleEffect>();
        glitter.count = 40;
        // Lifetime times upward velocity sets the climb: 1.2 * 0.6 is about 0.72 with no gravity,
        // so raising either lifts the glitter further up the figure.
        glitter.lifetime = 1.2f;
        glitter.area = {1.6f, 0.05f, 1.6f};
        glitter.velocity = {0, 0.6f, 0};
        glitter.spread = 0.25f;
        glitter.gravity = 0;
        glitter.size = {0.035f, 0.035f, 0.035f};
        glitter.play();
        effect.setActive(shown);
        selection.particle.push_back(&effect);
    }
}

}  // namespace

void buildCharacterSelectionScene(Scene& scene) {
    auto& selection = scene.createRoot("CharacterSelection").addComponent<CharacterSelection>();
    // The same constant decides which entries addDrivers leaves active, so the index and what is
    // on show agree from the start.
    selection.currentIndex = kFirstShown;

    addInterfaceSprites(scene.engine());
    SceneObject& canvas = scene.createRoot("Canvas");
    makeCanvas(canvas);
    SceneObject& title = canvas.addChild("Title");
    title.addComponent<Text>("Choose your driver").color = {1, 1, 1, 1};
    // The title between the way back and the wallet, clear of both on a 4:3 screen too.
    place(title, at(0.5f, 1, 0, -300, 700, 120));
    SceneObject& wallet = canvas.addChild("Wallet");
    place(wallet, at(1, 1, -310, -300, 560, 90));
    for (const char* which : {"coin", "dimond"}) {
        SceneObject& pill = wallet.addChild(which);
        Text& amount = pill.addComponent<Text>("0");
        styleLabel(pill, {1, 1, 1, 1}, {0, 0, 0, 0.45f});
        SceneObject& icon = pill.addChild("Icon");
        // Comparing through std::string compares the text, where two plain char pointers would
        // compare addresses. The sprite is called diamond although the object is dimond.
        setSprite(icon, which == std::string("coin") ? "coin" : "diamond");
        place(icon, at(0, 0.5f, 48, 0, 64, 64));
        (which == std::string("coin") ? selection.coin : selection.dimond) = &amount;
    }
    // Relies on the loop's order: child 0 is the coin pill, child 1 the dimond pill. Each takes 48
    // percent of the width, leaving 4 percent, about 22 of 560, between them.
    place(*wallet.child(0), Anchoring::stretch(0, 0, 0.48f, 1));
    place(*wallet.child(1), Anchoring::stretch(0.52f, 0, 1, 1));
    addDrivers(scene, canvas, selection);

    place(button(canvas, "PreviousButton", "<", selection, "PreviousCharacter").object(),
          at(0.5f, 0.5f, -330, -20, 150, 150));
    place(button(canvas, "NextButton", ">", selection, "NextCharacter").object(),
          at(0.5f, 0.5f, 330, -20, 150, 150));
    Button& drive = button(canvas, "SelectButton", "Drive", selection, "SelectCharacter");
    // The pointer is used unchecked because button() adds an Image to every object it makes.
    drive.object().getComponent<Image>()->color = {0.25f, 0.75f, 0.35f, 1};
    place(drive.object(), at(0.5f, 0, 0, 120, 480, 140));
    place(button(canvas, "BackButton", "Back", selection, "Back").object(),
          at(0, 1, 150, -300, 220, kFinger));
    // Last, so that it covers the buttons while the gameplay scene is on its way.
    selection.loading = &buildLoadingCover(canvas, "loading");
}

}  // namespace bd
