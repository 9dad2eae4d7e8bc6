/*
 * Builds the two small scenes that the runner tests drive and runs scripts on them. testGame
 * registers the builders, and runTestScript passes that setup to the scenario runner and hands
 * back its code and printed output. Buttons and scripts reach the behaviours through the names
 * given in each typeInfo, so a new operation or field needs an entry there as well. Several
 * operations find their objects by name when called, so the names in buildMenu and the strings in
 * those operations must change together.
 */
#include "tests/app/RunnerScenes.h"

#include "content/ButtonShortcuts.h"

#include "platform/core/Engine.h"
#include "platform/core/LocalClock.h"
#include "platform/core/SceneObject.h"
#include "platform/media/AnimationController.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/Camera.h"
#include "platform/media/Material.h"
#include "platform/media/Texture.h"
#include "platform/media/VisualShape.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/media/SoundSource.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace bd::test {

void MenuController::onCreate() {
    // Keeps the value that count had when creation ran, so a test can tell a field set before
    // onCreate from one set later. The default of -1 stands for "not created yet".
    countAtCreate = count;
}

void MenuController::onUpdate() {
    // The number of updates adds up, while held and axis are overwritten and so show the input of
    // the latest update only.
    ++updates;
    held = engine().input().pointerHeld();
    axis = engine().input().horizontalAxis();
}

// A crash must not get here, a close must.
void MenuController::onDestroy() {
    // The store is optional here: without one the mark is simply skipped. Tests look for
    // "destroyed" = 1 in the trace and in the saved store as proof of an orderly close.
    if (auto* store = engine().findService<PreferenceStore>()) store->setInt("destroyed", 1);
}

void MenuController::Play() {
    // Returns at once; the scene load happens later, when the sequence resumes after its wait.
    startSequence(DelayPlay());
}

Sequence MenuController::DelayPlay() {
    // The coroutine suspends here and goes on to the load when the time is up. The text play test
    // taps the button and waits exactly 2 s, so a longer delay would make it fail.
    co_await WaitForSeconds{2};
    engine().scenes().loadScene("Level");
}

void MenuController::Draw() {
    // Takes the next value from the engine's generator, so the result depends on the seed and on
    // how many values were drawn before.
    lastDraw = engine().random().value();
}

void MenuController::ReadClock() {
    // Goes from ticks to a date-time and then to ISO text. The date-time holds whole seconds, so a
    // fraction of a second is dropped.
    now = calendar::formatIso(calendar::fromTicks(engine().localClock().localNowTicks()));
}

void MenuController::Pause() {
    // Stops game time by its scale. The paused field is not touched: it follows onAppPause alone.
    engine().clock().setTimeScale(0);
}

void MenuController::Quiet() {
    engine().service<AudioMixer>().setVolume(0.5f);
}

void MenuController::Warn() {
    engine().log().warning("careful");
}

void MenuController::Complete() {
    // Puts the record straight on the change feed, as kind, subject and value. This method makes
    // no call to an analytics service, so the line is there even if none is set up.
    engine().changes().emit("analytics", "level_complete_city", "level=3;mode=city");
}

void MenuController::ShowAds() {
    // One format loads, shows and loads again under a different unit, then a second format loads.
    // The order of the four calls is the order in which the feed gets them.
    engine().changes().emit("ad-call", "interstitial", "load unit-a");
    engine().changes().emit("ad-call", "interstitial", "show");
    engine().changes().emit("ad-call", "interstitial", "load unit-b");
    engine().changes().emit("ad-call", "banner", "load banner-1");
}

void MenuController::OpenSite() {
    // SessionTest looks for this exact address in a "url" line of the trace, so the two must
    // change together.
    engine().application().openUrl("https://example.com/policy");
}

void MenuController::Quit() {
    engine().application().quit();
}

void MenuController::Lock() {
    // Needs the Menu scene, since the object is looked up at the time of the call and only
    // buildMenu makes a PlayButton. Retitle, ShowSecret and Destroy depend on that scene in the
    // same way.
    engine().find("PlayButton")->getComponent<Button>()->interactable = false;
}

void MenuController::Retitle() {
    engine().find("Title")->getComponent<Text>()->setText("Ready");
}

void MenuController::ShowSecret() {
    // Goes through the active MainPanel to reach the panel below it, which starts inactive. Once
    // it is active, SecretButton can show too.
    engine().find("MainPanel")->findDescendant("HiddenPanel")->setActive(true);
}

void MenuController::Replay() {
    engine().find("Music")->getComponent<SoundSource>()->play();
}

void MenuController::Save() {
    engine().service<PreferenceStore>().save();
}

void MenuController::Destroy() {
    // The child Twin goes with its root, which leaves B/Twin as the only object of that name.
    engine().find("A")->destroy();
}

const TypeInfo& MenuController::typeInfo() const {
    // Built on the first call and shared by every instance afterwards. The strings are what
    // callers use: the button in buildMenu asks for "Play", and a script line such as "call
    // Retitle" asks for "Retitle". DelayPlay is left out, so it is reached only through Play.
    static const TypeInfo info = TypeBuilder<MenuController>("MenuController")
                                     .op("Play", &MenuController::Play)
                                     .op("Add", &MenuController::Add)
                                     .op("Draw", &MenuController::Draw)
                                     .op("ReadClock", &MenuController::ReadClock)
                                     .op("Pause", &MenuController::Pause)
                                     .op("Quiet", &MenuController::Quiet)
                                     .op("Warn", &MenuController::Warn)
                                     .op("Complete", &MenuController::Complete)
                                     .op("ShowAds", &MenuController::ShowAds)
                                     .op("OpenSite", &MenuController::OpenSite)
                                     .op("Quit", &MenuController::Quit)
                                     .op("Lock", &MenuController::Lock)
                                     .op("Retitle", &MenuController::Retitle)
                                     .op("ShowSecret", &MenuController::ShowSecret)
                                     .op("Scale", &MenuController::Scale)
                                     .op("Rename", &MenuController::Rename)
                                     .op("Replay", &MenuController::Replay)
                                     .op("Save", &MenuController::Save)
                                     .op("Destroy", &MenuController::Destroy)
                                     .field("count", &MenuController::count)
                                     .field("countAtCreate", &MenuController::countAtCreate)
                                     .field("ratio", &MenuController::ratio)
                                     .field("title", &MenuController::title)
                                     .field("panel", &MenuController::panel)
                                     .field("codes", &MenuController::codes)
                                     .field("updates", &MenuController::updates)
                                     .field("held", &MenuController::held)
                                     .field("axis", &MenuController::axis)
                                     .field("paused", &MenuController::paused)
                                     .field("lastDraw", &MenuController::lastDraw)
                                     .field("now", &MenuController::now)
                                     .field("typed", &MenuController::typed)
                                     .build();
    return info;
}

const TypeInfo& LevelController::typeInfo() const {
    static const TypeInfo info = TypeBuilder<LevelController>("LevelController")
                                     .op("Go", &LevelController::Go)
                                     .field("speed", &LevelController::speed)
                                     .field("speedAtCreate", &LevelController::speedAtCreate)
                                     .field("went", &LevelController::went)
                                     .build();
    return info;
}

const TypeInfo& ZoneWatcher::typeInfo() const {
    // Lists the count so that a test can read by name how often something entered the trigger.
    static const TypeInfo info =
        TypeBuilder<ZoneWatcher>("ZoneWatcher").field("entered", &ZoneWatcher::entered).build();
    return info;
}

const TypeInfo& Counter::typeInfo() const {
    static const TypeInfo info =
        TypeBuilder<Counter>("Counter").field("value", &Counter::value).build();
    return info;
}

namespace {
// Marks its own object, on creation, to be kept when another scene loads. It sits on Music, which
// would otherwise go away with the Menu scene.
class Keeper : public Behaviour {
  public:
    void onCreate() override { engine().scenes().keepAcrossLoads(object()); }
};

void buildMenu(Scene& scene) {
    // The controller comes first because the click handlers and the input callback below refer to
    // it.
    SceneObject& controllerObject = scene.createRoot("Controller");
    auto& controller = controllerObject.addComponent<MenuController>();

    SceneObject& canvas = scene.createRoot("Canvas");
    SceneObject& panel = canvas.addChild("MainPanel");
    panel.addChild("Title").addComponent<Text>("Welcome");
    panel.addChild("PlayButton").addComponent<Button>().addOnClick(controller, "Play");
    auto& input = panel.addChild("NameInput").addComponent<InputField>();
    // The callback holds the controller by reference, so the controller must live as long as the
    // input can report a change. Both belong to the same scene.
    input.addOnValueChanged([&controller](const std::string& text) { controller.typed = text; });
    panel.addChild("Volume").addComponent<Slider>().value = 0.5f;
    SceneObject& hidden = panel.addChild("HiddenPanel");
    auto& secret = hidden.addChild("SecretButton").addComponent<Button>();
    // The 1 is bound as the argument of Add, so a press raises count by 1: from 0 to 1, then to 2.
    secret.addOnClick(controller, "Add", 1);
    // Tests rely on this starting state: SecretButton must be missing from the printed screen, and
    // a tap on it must be refused as not visible.
    hidden.setActive(false);
    // The lights key is a shortcut for the secret button while it shows.
    controllerObject.addComponent<ButtonShortcuts>().add(DriveAction::ToggleLights, {&secret});

    SceneObject& music = scene.createRoot("Music");
    auto& source = music.addComponent<SoundSource>(SoundClip{"theme", 3});
    source.playOnAwake = true;
    music.addComponent<Keeper>();

    // Two children share one name under different roots, so the name alone is ambiguous and a path
    // such as A/Twin is needed to tell them apart.
    scene.createRoot("A").addChild("Twin").addComponent<Counter>();
    scene.createRoot("B").addChild("Twin").addComponent<Counter>();
}

void buildLevel(Scene& scene) {
    scene.createRoot("LevelRoot").addComponent<LevelController>();
    SceneObject& bus = scene.createRoot("Bus");
    auto& body = bus.addComponent<Body>();
    body.isKinematic = true;
    body.linearDamping = 2;
    bus.addComponent<BoxCollider>();
    bus.setLocalRotation(Quat::euler(0, 90, 0));
    SceneObject& zone = scene.createRoot("Zone");
    // The bus gets no position of its own, so this distance keeps it clear of the zone at the
    // start and entered stays 0 until a test moves something in.
    zone.setLocalPosition({100, 0, 0});
    zone.addComponent<BoxCollider>(Vec3{}, Vec3{4, 4, 4}).isTrigger = true;
    zone.addComponent<ZoneWatcher>();
    scene.createRoot("Cam").addComponent<Camera>().enabled = false;
    scene.createRoot("Door").addComponent<AnimationController>("Closed");
    auto texture = std::make_shared<Texture>("stripes", 2, 2);
    // The shape below is given the material's address, so the material is made as an asset of the
    // scene. A local object would be gone as soon as this builder returns.
    auto& paint = scene.makeAsset<Material>("busPaint", Color{1, 1, 1, 1}, texture);
    scene.createRoot("Paint").addComponent<VisualShape>(VisualShape::Kind::Box, Vec3{1, 1, 1},
                                                        &paint);
    scene.createRoot("Photo").addComponent<RawImage>().texture =
        std::make_shared<Texture>("shot", 4, 2);
}
}  // namespace

GameSetup testGame() {
    // Nothing is built here: the lambda only registers the builders under their scene names. The
    // pair after it names the controller for Menu, so a script can say "call Retitle" without
    // naming an object. The tests expect Menu to be the scene they start in, with Level reached
    // through Play.
    return {[](Engine& engine) {
                engine.scenes().addToBuild("Menu", buildMenu);
                engine.scenes().addToBuild("Level", buildLevel);
            },
            {{"Menu", "MenuController"}}};
}

ScriptResult runTestScript(const std::string& script, ScenarioOptions options) {
    // Overrides whatever the caller asked for. The options came by value, so the caller's own copy
    // stays as it was.
    options.quiet = true;
    // The log goes to a stream of its own that is dropped on return. A test therefore sees only
    // the printed output and the code.
    std::ostringstream out, log;
    ScriptResult r;
    r.code = runScenario(script, "t.scn", testGame(), options, out, log);
    r.out = out.str();
    return r;
}

}  // namespace bd::test
