#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/SceneObject.h"

namespace bd::test {

// Writes every hook it hears to a shared journal as "name:hook".
class Recorder : public Behaviour {
  public:
    Recorder(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}

    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onUpdate() override {
        if (recordUpdates) note("update");
    }
    void onLateUpdate() override {
        if (recordUpdates) note("late");
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }
    void onAppPause(bool paused) override { note(paused ? "pause" : "resume"); }

    bool recordUpdates = true;

  private:
    void note(const char* hook) { journal_.push_back(name_ + ":" + hook); }
    std::vector<std::string>& journal_;
    std::string name_;
};

// A recorder that also carries out given actions in its hooks, to change the scene from
// inside them. The created action comes with the constructor, because a behaviour added
// at run time is created inside addComponent.
class Meddler : public Recorder {
  public:
    using Action = std::function<void(Meddler&)>;
    Meddler(std::vector<std::string>& journal, std::string name, Action created = {})
        : Recorder(journal, std::move(name)), whenCreated(std::move(created)) {}

    void onCreate() override {
        Recorder::onCreate();
        act(whenCreated);
    }
    void onEnable() override {
        Recorder::onEnable();
        act(whenEnabled);
    }
    void onDisable() override {
        Recorder::onDisable();
        act(whenDisabled);
    }
    void onDestroy() override {
        Recorder::onDestroy();
        act(whenDestroyed);
    }

    // Runs until something stops it, touching its behaviour every frame.
    Sequence forever() {
        while (true) {
            co_await WaitForNextFrame{};
            ++ticks;
        }
    }

    Action whenCreated, whenEnabled, whenDisabled, whenDestroyed;
    int ticks = 0;

  private:
    void act(const Action& action) {
        if (action) action(*this);
    }
};

// An engine with a build list of scenes given as functions, driven at 60 frames a second.
class CoreFixture {
  public:
    CoreFixture() : host(engine, 60) {}

    void addScene(std::string name, SceneBuilder builder) {
        engine.scenes().addToBuild(std::move(name), std::move(builder));
    }
    SceneObject& root(const std::string& name) {
        SceneObject* o = engine.find(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }

    std::vector<std::string> journal;  // first: the engine's teardown still writes to it
    Engine engine;
    HeadlessHost host;
};

}  // namespace bd::test
