#pragma once

#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "app/ScenarioRunner.h"
#include "platform/core/Behaviour.h"

namespace bd::test {

// The controller of the test menu: every operation does one observable thing, and the
// fields show what the runner did to the scene.
class MenuController : public Behaviour {
  public:
    int count = 0;
    int countAtCreate = -1;
    float ratio = 0;
    std::string title = "menu";
    SceneObject* panel = nullptr;
    std::vector<int> codes;
    int updates = 0;
    bool held = false;
    float axis = 0;
    bool paused = false;
    double lastDraw = -1;
    std::string now;
    std::string typed;

    void onCreate() override;
    void onUpdate() override;
    void onAppPause(bool isPaused) override { paused = isPaused; }
    void onDestroy() override;

    void Play();  // loads "Level" after 2 s of game time
    void Add(int n) { count += n; }
    void Draw();
    void ReadClock();
    void Pause();
    void Quiet();
    void Warn();
    void Complete();
    void ShowAds();
    void OpenSite();
    void Quit();
    void Lock();
    void Retitle();
    void ShowSecret();
    void Scale(float factor) { ratio = factor; }
    void Rename(const std::string& text) { title = text; }
    void Replay();  // plays the music again
    void Save();    // an explicit save of the store
    void Destroy();  // destroys the first twin

    const TypeInfo& typeInfo() const override;

  private:
    Sequence DelayPlay();
};

class LevelController : public Behaviour {
  public:
    int speed = 0;
    int speedAtCreate = -1;
    int went = 0;
    void onCreate() override { speedAtCreate = speed; }
    void Go() { ++went; }
    const TypeInfo& typeInfo() const override;
};

class ZoneWatcher : public Behaviour {
  public:
    int entered = 0;
    void onTriggerEnter(Collider&) override { ++entered; }
    const TypeInfo& typeInfo() const override;
};

class Counter : public Behaviour {
  public:
    int value = 0;
    const TypeInfo& typeInfo() const override;
};

// Scenes "Menu" (controller MenuController) and "Level" (no controller named):
//   Menu:  Canvas/MainPanel/{Title "Welcome", PlayButton, NameInput, Volume (slider 0..1
//          at 0.5), HiddenPanel(off)/SecretButton (the lights key's shortcut)}, Controller,
//          Music (3 s theme, kept across
//          loads), A/Twin, B/Twin
//   Level: LevelRoot (LevelController), Bus (kinematic body with damping 2, box, turned
//          90 degrees), Zone (trigger at x = 100), Cam (camera, off), Door (animator
//          "Closed"), Paint (box with material "busPaint", texture "stripes"), Photo (raw
//          image of a 4x2 texture "shot")
GameSetup testGame();

struct ScriptResult {
    int code = 0;
    std::string out;
};

// Runs a script on the test scenes, quietly, on a fresh temporary data folder unless
// the options say otherwise.
ScriptResult runTestScript(const std::string& script, ScenarioOptions options = {});

}  // namespace bd::test
