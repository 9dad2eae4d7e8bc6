/*
 * Sets up a gameplay scene from saved preferences and switches its controls and weather. onCreate
 * reads the control mode, game mode, weather and wallet from the store and turns on the matching
 * scene objects. Steering, Touch, Tilt and the four weather methods write their own choice back as
 * they apply it, so the same methods serve to restore a choice and to change one. An unset
 * reference skips its own step while the rest goes on.
 */
#include "Scripts/GameManager.h"

#include "Scripts/BackGroundMusic.h"
#include "Scripts/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleKit.h"
#include "platform/media/Material.h"
#include "platform/media/ParticleEffect.h"
#include "platform/media/RenderSettings.h"
#include "platform/media/SoundSource.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"

namespace bd {

Handle<GameManager> GameManager::instance_;
const RunReset GameManager::resetInstance([] { instance_.reset(); });

GameManager* GameManager::Instance() {
    // The handle reads as none once its object is gone, so a later scene leads to a new search.
    if (GameManager* held = instance_.get()) return held;
    Engine& engine = Engine::current();
    if (GameManager* found = engine.findObjectOfType<GameManager>()) {
        instance_ = found->handleAs<GameManager>();
        return found;
    }
    // Nothing is stored on failure: each further call searches and logs again until an instance
    // exists.
    engine.log().error("No GameManager instance found in the scene.");
    return nullptr;
}

// Scene start. The order matters: a started intro sequence runs its first step at once,
// before the weather preset is applied.
void GameManager::onCreate() {
    CntrlSet();

    switchMenuMusic(false, missing_);

    PreferenceStore& store = prefs(engine());
    // Each mode is tested on its own: any other value starts no level and no intro.
    if (store.getInt(keys::Mode, 0) == mode::City) {
        // The level number is used directly as a list index, so level 0 switches on the first
        // root.
        activateLevelRoot(levels, LevelManager::levelNo, "levels");
        startSequence(DelayIntroScene());
    }
    if (store.getInt(keys::Mode, 0) == mode::OffRoad) {
        activateLevelRoot(levelsOffRoad, LevelManager::levelNoTwo, "levelsOffRoad");
        startSequence(DelayIntroOffRoad());
    }

    // A value matching none of the four codes applies no preset and leaves sky and lights
    // untouched.
    const int wather = store.getInt(keys::Wather, 0);
    if (wather == weather::Day) Day();
    if (wather == weather::Night) Night();
    if (wather == weather::Rain) Rain();
    if (wather == weather::Snow) Snow();

    showWallet();
    resetPaint();
}

void GameManager::activateLevelRoot(const std::vector<SceneObject*>& roots, int index,
                                    const char* field) {
    if (SceneObject* root = missing_.entry(roots, index, field)) root->setActive(true);
}

void GameManager::showWallet() {
    PreferenceStore& store = prefs(engine());
    const std::string cash = std::to_string(store.getInt(keys::TotalCash, 0));
    const std::string diamonds = std::to_string(store.getInt(keys::Dimond, 0));
    // Several labels can show the same amount; empty slots are skipped without a report.
    for (Text* label : coin) {
        if (label) label->setText(cash);
    }
    for (Text* label : dimond) {
        if (label) label->setText(diamonds);
    }
}

// Paint chosen during a drive is not kept: every start shows each bus in its first paint.
void GameManager::resetPaint() {
    struct Paint {
        Material* material;
        const char* materialField;
        // Held by reference to avoid copying the lists; the table lives just for this call.
        const std::vector<std::shared_ptr<Texture>>& textures;
        const char* texturesField;
    };
    const Paint paints[] = {
        {carOneMaterial, "carOneMaterial", carOneTextures, "carOneTextures"},
        {carTwoMaterial, "carTwoMaterial", carTwoTextures, "carTwoTextures"},
        {carThreeMaterial, "carThreeMaterial", carThreeTextures, "carThreeTextures"},
        {carFourMaterial, "carFourMaterial", carFourTextures, "carFourTextures"},
    };
    for (const Paint& p : paints) {
        if (!missing_.has(p.material, p.materialField)) continue;
        // Checking entry 0 first is what allows front() below, which is undefined on an empty
        // list. A bus without a material or first texture is skipped and the others are still
        // repainted.
        if (!missing_.entry(p.textures, 0, p.texturesField)) continue;
        p.material->mainTexture = p.textures.front();
    }
}

void GameManager::show(SceneObject* object, bool shown, const char* field) {
    if (missing_.has(object, field)) object->setActive(shown);
}

// Control modes.

void GameManager::CntrlSet() {
    // Nothing saved reads as 0. Any value other than the wheel's or the buttons' code ends in
    // Tilt, which saves its own code over it.
    const int saved = prefs(engine()).getInt(keys::MyControl, 0);
    if (saved == control::SteeringWheel) {
        Steering();
    } else if (saved == control::TouchButtons) {
        Touch();
    } else {
        Tilt();
    }
}

// Each caller passes a single true and all three groups are set, so the group shown before is
// hidden without tracking which it was.
void GameManager::showControls(bool steering, bool touch, bool tilting) {
    show(steer, steering, "steer");
    show(arrow, touch, "arrow");
    show(tilt, tilting, "tilt");
}

void GameManager::Steering() {
    prefs(engine()).setInt(keys::MyControl, control::SteeringWheel);
    engine().service<VehicleKit>().setMobileControl(MobileControlMode::SteeringWheel);
    showControls(true, false, false);
}

void GameManager::Touch() {
    prefs(engine()).setInt(keys::MyControl, control::TouchButtons);
    engine().service<VehicleKit>().setMobileControl(MobileControlMode::TouchScreen);
    showControls(false, true, false);
}

void GameManager::Tilt() {
    prefs(engine()).setInt(keys::MyControl, control::Tilt);
    engine().service<VehicleKit>().setMobileControl(MobileControlMode::Gyro);
    showControls(false, false, true);
}

// Weather.

void GameManager::applyPreset(const Preset& preset) {
    prefs(engine()).setInt(keys::Wather, preset.code);
    // Clears the previous weather first; run after show() below, it would switch the new light off
    // again. Going from rain to snow, it hides rainStrom and fleshLight and stops the rain effects
    // before snowLight comes on.
    ResetWeather();
    RenderSettings& render = engine().service<RenderSettings>();
    // Without a sky the old skybox stays, while the light and ambient colour still change.
    if (missing_.has(preset.sky, preset.skyField)) render.setSkybox(preset.sky);
    show(preset.light, true, preset.lightField);
    render.setAmbientLight({preset.r, preset.g, preset.b, 1});
}

void GameManager::Day() {
    applyPreset({weather::Day, sunnyDay, "sunnyDay", sunnyLight, "sunnyLight", 0.8039216f,
                 0.8039216f, 0.8039216f});
}

void GameManager::Night() {
    applyPreset({weather::Night, nightMoon, "nightMoon", nightLight, "nightLight", 0.78431374f,
                 0.78431374f, 0.78431374f});
}

void GameManager::Rain() {
    applyPreset({weather::Rain, rain, "rain", rainStrom, "rainStrom", 0.41568628f, 0.45490196f,
                 0.5019608f});
    // These extras come after applyPreset, since its ResetWeather switches off both fleshLight and
    // the tagged effects.
    show(fleshLight, true, "fleshLight");
    switchWeatherTagged("RainParticle", true);
}

void GameManager::Snow() {
    applyPreset(
        {weather::Snow, snow, "snow", snowLight, "snowLight", 0.5568628f, 0.5568628f, 0.5568628f});
    switchWeatherTagged("Snow", true);
}

void GameManager::ResetWeather() {
    show(sunnyLight, false, "sunnyLight");
    show(nightLight, false, "nightLight");
    show(rainStrom, false, "rainStrom");
    show(snowLight, false, "snowLight");
    show(fleshLight, false, "fleshLight");
    switchWeatherTagged("RainParticle", false);
    switchWeatherTagged("Snow", false);
}

// Visits every loaded object, active or not: weather effects sit inside level roots that
// are switched off.
void GameManager::switchWeatherTagged(const char* tag, bool on) {
    for (SceneObject* o : engine().findAllWithTag(tag, true)) {
        o->setActive(on);
        if (auto* effect = o->getComponent<ParticleEffect>()) {
            if (on) {
                effect->play();
            } else {
                effect->stop();
            }
        }
    }
}

}  // namespace bd
