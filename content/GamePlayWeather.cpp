/*
 * Sets up the sky, the lights and the weather effects of the gameplay scene in their starting
 * state. buildWeather makes the sky materials and lights and leaves pointers to them in the
 * GameManager, while the effects get no pointer there and carry a tag instead. Lights and effects
 * hang under one Weather root, and those that start switched off are built as well, so they exist
 * before the weather first changes.
 */
#include "Scripts/GameManager.h"
#include "content/GamePlayParts.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/ParticleEffect.h"
#include "platform/media/RenderSettings.h"
#include "platform/media/SoundSource.h"

namespace bd {

namespace {
SceneObject& addLight(SceneObject& parent, std::string name, bool on, Color color,
                      float intensity) {
    SceneObject& o = addObject(parent, std::move(name));
    o.setActive(on);
    auto& light = o.addComponent<Light>();
    light.color = color;
    light.intensity = intensity;
    return o;
}

// The tag names a group, not one object: two effects share RainParticle and two share Snow, so a
// lookup by tag has to expect both.
SceneObject& addWeatherEffect(SceneObject& parent, std::string name, const char* tag, bool on) {
    SceneObject& o = addObject(parent, std::move(name), {0, 20, 0});
    o.setTag(tag);
    o.setActive(on);
    auto& effect = o.addComponent<ParticleEffect>();
    // The effects near the camera draw the falling weather; these only switch with it.
    effect.count = 0;
    if (on) effect.play();
    return o;
}
}  // namespace

void buildWeather(GamePlayBuild& build) {
    GameManager& gm = build.gm;
    Scene& scene = build.scene;
    gm.sunnyDay = &scene.makeAsset<Material>("SkySunnyDay", Color{0.53f, 0.75f, 0.95f, 1});
    gm.nightMoon = &scene.makeAsset<Material>("SkyNightMoon", Color{0.05f, 0.07f, 0.2f, 1});
    gm.rain = &scene.makeAsset<Material>("SkyRain", Color{0.4f, 0.43f, 0.48f, 1});
    gm.snow = &scene.makeAsset<Material>("SkySnow", Color{0.8f, 0.83f, 0.88f, 1});

    // As built, before any preset: a hazy morning sky of the scene's own, daylight, and the
    // snow caps of the far mountains.
    auto& render = scene.engine().service<RenderSettings>();
    // Of the five sky materials this is the one not stored in gm, so no GameManager pointer leads
    // back to it.
    render.setSkybox(&scene.makeAsset<Material>("SkyHazyMorning", Color{0.7f, 0.75f, 0.8f, 1}));
    render.setAmbientLight({0.6f, 0.6f, 0.62f, 1});

    SceneObject& weather = scene.createRoot("Weather");
    // One light of the five starts on, to agree with the daylight set above.
    gm.sunnyLight = &addLight(weather, "sunnyLight", true, {1, 0.96f, 0.88f, 1}, 1.0f);
    gm.nightLight = &addLight(weather, "nightLight", false, {0.6f, 0.65f, 0.9f, 1}, 0.3f);
    gm.rainStrom = &addLight(weather, "rainStrom", false, {0.7f, 0.72f, 0.78f, 1}, 0.5f);
    gm.fleshLight = &addLight(weather, "fleshLight", false, {0.9f, 0.9f, 1, 1}, 2.0f);
    gm.snowLight = &addLight(weather, "snowLight", false, {0.9f, 0.92f, 1, 1}, 0.8f);

    // The rain is heard while it falls.
    SceneObject& rainFall = addWeatherEffect(weather, "RainFall", "RainParticle", false);
    addSound(rainFall, "RainSound", "Rain", 6.0, true).playOnAwake = true;
    addWeatherEffect(weather, "RainSplashes", "RainParticle", false);
    addWeatherEffect(weather, "SnowFall", "Snow", false);
    // It shares its tag with SnowFall but starts on, so as built the two are in opposite states.
    addWeatherEffect(weather, "MountainSnowCaps", "Snow", true);
}

}  // namespace bd
