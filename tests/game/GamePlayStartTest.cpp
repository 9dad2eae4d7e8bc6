/*
 * Checks the state the gameplay scene is in once loaded: weather, control mode, wallet labels, bus
 * paints, menu music and level root. Saved preferences and LevelManager's static level indices are
 * the inputs, so a test sets them before startGamePlay, which loads the scene at once, and then
 * reads the scene, the engine's services and the store. Tests that walk a table build a new
 * GamePlayRun for each case, so no scene or saved value carries over.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Scripts/BackGroundMusic.h"
#include "Scripts/GameManager.h"
#include "Scripts/LevelManager.h"
#include "Scripts/SavedKeys.h"
#include "platform/kits/VehicleKit.h"
#include "platform/media/Material.h"
#include "platform/media/ParticleEffect.h"
#include "platform/media/RenderSettings.h"
#include "platform/media/SoundSource.h"
#include "platform/ui/Text.h"
#include "tests/game/GamePlayFixture.h"

namespace bd::test {
namespace {

// Weather objects of the scene that are not inside a level root.
struct Effect {
    const char* name;
    const char* tag;
};
const std::vector<Effect> kEffects = {
    {"RainFall", "RainParticle"},
    {"RainSplashes", "RainParticle"},
    {"SnowFall", "Snow"},
    {"MountainSnowCaps", "Snow"},
};

// On means switched on and playing. This is not the opposite of effectOff: an object that is
// active but stopped, or has no ParticleEffect, fails both.
bool effectOn(SceneObject& o) {
    const auto* p = o.getComponent<ParticleEffect>();
    return o.activeSelf() && p && p->isPlaying();
}
bool effectOff(SceneObject& o) {
    const auto* p = o.getComponent<ParticleEffect>();
    return !o.activeSelf() && p && !p->isPlaying();
}
// A missing skybox gives "none", so a comparison fails with a readable name instead of reading
// through null.
std::string sky(GamePlayRun& run) {
    const Material* m = run.engine.service<RenderSettings>().skybox;
    return m ? m->name : "none";
}
// The result follows the order of the list below, so expected values must too: rain is "rainStrom"
// before "fleshLight".
std::vector<std::string> lightsOn(GamePlayRun& run) {
    std::vector<std::string> on;
    for (const char* l : {"sunnyLight", "nightLight", "rainStrom", "fleshLight", "snowLight"})
        if (run.activeSelf(l)) on.emplace_back(l);
    return on;
}

TEST(GamePlayStart, EachWeatherCodeAppliesItsPreset) {
    struct Case {
        int code;
        const char* sky;
        Color ambient;
        std::vector<std::string> lights;
        const char* effectTag;  // the tag whose effects are on; others are off
    };
    const std::vector<Case> cases = {
        {1, "SkySunnyDay", {0.8039216f, 0.8039216f, 0.8039216f, 1}, {"sunnyLight"}, nullptr},
        {2, "SkyNightMoon", {0.78431374f, 0.78431374f, 0.78431374f, 1}, {"nightLight"}, nullptr},
        {3,
         "SkyRain",
         {0.41568628f, 0.45490196f, 0.5019608f, 1},
         {"rainStrom", "fleshLight"},
         "RainParticle"},
        {4, "SkySnow", {0.5568628f, 0.5568628f, 0.5568628f, 1}, {"snowLight"}, "Snow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Wather " + std::to_string(c.code));
        // A new run per case, so lights and effects left on by one preset cannot help the next one
        // pass.
        GamePlayRun run;
        run.store().setInt(keys::Wather, c.code);
        run.startGamePlay();
        EXPECT_EQ(sky(run), c.sky);
        EXPECT_EQ(run.engine.service<RenderSettings>().ambientLight, c.ambient);
        EXPECT_EQ(lightsOn(run), c.lights);
        for (const Effect& e : kEffects) {
            // The null check comes first because a std::string cannot be compared with a null
            // pointer. Code 1 has no tag, so all four effects must be off; code 3 wants the two
            // rain effects on and both snow ones off.
            const bool wanted = c.effectTag && std::string(e.tag) == c.effectTag;
            SceneObject& o = run.named(e.name);
            EXPECT_TRUE(wanted ? effectOn(o) : effectOff(o)) << e.name;
        }
        // Effects inside levels that are switched off are reached too.
        for (const auto* o : run.engine.findAllWithTag("RainParticle", true))
            EXPECT_EQ(o->activeSelf(), c.code == 3) << o->path();
        // No Mode is saved here, so the level roots are off. Hence activeSelf: inside a root that
        // is off, activeInHierarchy would be false whatever the preset did.
        for (const auto* o : run.engine.findAllWithTag("Snow", true))
            EXPECT_EQ(o->activeSelf(), c.code == 4) << o->path();
        EXPECT_EQ(run.store().getInt(keys::Wather), c.code);
    }
}

TEST(GamePlayStart, NoWeatherCodeLeavesTheSceneAsBuilt) {
    // No key at all, and values on both sides of the valid range 1 to 4.
    for (const std::optional<int> code : {std::optional<int>{}, std::optional<int>{0},
                                          std::optional<int>{5}, std::optional<int>{-1}}) {
        SCOPED_TRACE(code ? std::to_string(*code) : "absent");
        GamePlayRun run;
        if (code) run.store().setInt(keys::Wather, *code);
        run.startGamePlay();
        EXPECT_EQ(sky(run), "SkyHazyMorning");
        EXPECT_EQ(lightsOn(run), (std::vector<std::string>{"sunnyLight"}));
        // The scene is built with its snow caps running under the sunny light, which the Day
        // preset would have stopped.
        EXPECT_TRUE(effectOn(run.named("MountainSnowCaps")));
        EXPECT_TRUE(effectOff(run.named("RainFall")));
        EXPECT_TRUE(effectOff(run.named("SnowFall")));
        // Loading must not write a code of its own: an absent key stays absent, which reading it
        // with a default would not show.
        EXPECT_EQ(run.store().hasKey(keys::Wather), code.has_value());
        if (code) {
            EXPECT_EQ(run.store().getInt(keys::Wather), *code);
        }
    }
}

class GamePlayStartTest : public ::testing::Test, public GamePlayRun {};

TEST_F(GamePlayStartTest, APresetAppliedLaterRewritesTheSavedWeather) {
    store().setInt(keys::Wather, weather::Rain);
    startGamePlay();
    // The presets are called directly and checked with no frame run in between, so they have to
    // take effect within the call.
    gm().Snow();
    EXPECT_EQ(store().getInt(keys::Wather), weather::Snow);
    EXPECT_EQ(sky(*this), "SkySnow");
    EXPECT_EQ(lightsOn(*this), (std::vector<std::string>{"snowLight"}));
    EXPECT_FALSE(effectOn(named("RainFall")));
    EXPECT_TRUE(effectOn(named("SnowFall")));
    gm().Day();
    EXPECT_EQ(store().getInt(keys::Wather), weather::Day);
    EXPECT_EQ(lightsOn(*this), (std::vector<std::string>{"sunnyLight"}));
    EXPECT_FALSE(effectOn(named("MountainSnowCaps")));
}

TEST(GamePlayStart, TheSavedControlModeIsAppliedAndRewritten) {
    struct Case {
        std::optional<int> saved;
        int written;
        MobileControlMode kit;
        const char* shown;
    };
    // An absent key counts as 0. Other values than 0 and 1 end in tilt and are saved as 2, so 7
    // and -3 are both rewritten.
    const std::vector<Case> cases = {
        {{}, 0, MobileControlMode::SteeringWheel, "steer"},
        {0, 0, MobileControlMode::SteeringWheel, "steer"},
        {1, 1, MobileControlMode::TouchScreen, "arrow"},
        {2, 2, MobileControlMode::Gyro, "tilt"},
        {7, 2, MobileControlMode::Gyro, "tilt"},
        {-3, 2, MobileControlMode::Gyro, "tilt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved ? std::to_string(*c.saved) : "absent");
        GamePlayRun run;
        if (c.saved) run.store().setInt(keys::MyControl, *c.saved);
        run.startGamePlay();
        // The default of -100 is no control mode, so a key that was never written cannot pass for
        // the 0 expected in the first case.
        EXPECT_EQ(run.store().getInt(keys::MyControl, -100), c.written);
        EXPECT_EQ(run.engine.service<VehicleKit>().mobileControl(), c.kit);
        for (const char* widget : {"steer", "arrow", "tilt"})
            EXPECT_EQ(run.activeSelf(widget), std::string(widget) == c.shown) << widget;
    }
}

TEST_F(GamePlayStartTest, TheWalletLabelsShowTheSavedBalances) {
    store().setInt(keys::TotalCash, 12500);
    store().setInt(keys::Dimond, 35);
    startGamePlay();
    // The counts are asserted first, since the loop would pass on an empty list and index 0 needs
    // an entry.
    ASSERT_EQ(gm().coin.size(), 2u);
    for (const Text* label : gm().coin) EXPECT_EQ(label->text(), "12500");
    ASSERT_EQ(gm().dimond.size(), 1u);
    EXPECT_EQ(gm().dimond[0]->text(), "35");
}

TEST_F(GamePlayStartTest, EveryBusStartsInItsFirstPaint) {
    startGamePlay();
    GameManager& g = gm();
    const std::vector<std::pair<Material*, std::vector<std::shared_ptr<Texture>>*>> paints = {
        {g.carOneMaterial, &g.carOneTextures},
        {g.carTwoMaterial, &g.carTwoTextures},
        {g.carThreeMaterial, &g.carThreeTextures},
        {g.carFourMaterial, &g.carFourTextures}};
    for (const auto& [material, textures] : paints) {
        // Needs a second paint to choose from, and keeps front() off an empty list.
        ASSERT_GT(textures->size(), 1u);
        EXPECT_EQ(material->mainTexture, textures->front()) << material->name;
    }
}

TEST_F(GamePlayStartTest, TheMenuMusicStops) {
    // Not startGamePlay: the first scene has to run for a few frames with its music playing before
    // the change. The pointer is read after the load, so the music must outlive its scene.
    engine.start();
    SoundSource* music = BackGroundMusic::Instance()->Sound;
    music->play();
    host.runFrames(3);
    engine.scenes().loadScene("GamePlay");
    host.runFrames(1);
    EXPECT_FALSE(music->isPlaying());
}

TEST(GamePlayStart, OnlyTheSavedModesLevelRootIsSwitchedOn) {
    struct Case {
        std::optional<int> mode;
        int levelNo, levelNoTwo;
        const char* active;  // the one root switched on, or none
    };
    // The index of the other mode is ignored: mode 1 with levelNo 0 and levelNoTwo 3 gives
    // "levels[0]". The last three cases lie just outside the lists, at 10 and -1 for the city and
    // 5 for off-road.
    const std::vector<Case> cases = {
        {1, 0, 3, "levels[0]"},
        {1, 6, 0, "levels[6]"},
        {1, 9, 0, "levels[9]"},
        {2, 4, 4, "levelsOffRoad[4]"},
        {2, 0, 0, "levelsOffRoad[0]"},
        {{}, 0, 0, nullptr},
        {0, 0, 0, nullptr},
        {3, 0, 0, nullptr},
        {1, 10, 0, nullptr},
        {1, -1, 0, nullptr},
        {2, 0, 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("Mode " + (c.mode ? std::to_string(*c.mode) : "absent") + " levelNo " +
                     std::to_string(c.levelNo) + " levelNoTwo " + std::to_string(c.levelNoTwo));
        GamePlayRun run;
        if (c.mode) run.store().setInt(keys::Mode, *c.mode);
        // Both indices are static and outlast a run, so each case sets the two of them, before the
        // scene loads.
        LevelManager::levelNo = c.levelNo;
        LevelManager::levelNoTwo = c.levelNoTwo;
        run.startGamePlay();
        std::vector<std::string> active;
        // Both lists are searched, so a second root left on beside the right one fails the
        // comparison.
        for (const auto* list : {&run.gm().levels, &run.gm().levelsOffRoad})
            for (const SceneObject* root : *list)
                if (root->activeSelf()) active.push_back(root->name());
        EXPECT_EQ(active,
                  c.active ? std::vector<std::string>{c.active} : std::vector<std::string>{});
    }
}

TEST_F(GamePlayStartTest, ALevelIndexOutsideTheListIsWarnedAbout) {
    store().setInt(keys::Mode, mode::City);
    LevelManager::levelNo = 12;
    startGamePlay();
    EXPECT_TRUE(logged(LogLevel::Warning,
                       "GameManager: 'levels' has no entry 12 (it has 10); nothing is selected"));
}

TEST_F(GamePlayStartTest, InstanceFindsTheLoadedControllerOrSaysThereIsNone) {
    startGamePlay();
    GameManager* first = GameManager::Instance();
    EXPECT_EQ(first, &gm());
    // The scene change is requested here and is done by the end of the next frame. The controller
    // that `first` points to goes with its scene, so the pointer is not used again.
    engine.scenes().loadScene("Empty");
    host.runFrames(1);
    EXPECT_EQ(GameManager::Instance(), nullptr);
    EXPECT_TRUE(logged(LogLevel::Error, "No GameManager instance found in the scene."));
    engine.scenes().loadScene("GamePlay");
    host.runFrames(1);
    // Compared with the newly loaded controller, so an Instance that kept the old pointer would
    // fail.
    EXPECT_EQ(GameManager::Instance(), &gm());
}

}  // namespace
}  // namespace bd::test
