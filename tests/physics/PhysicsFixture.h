#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace bd::test {

// Writes "name:enter:other" and "name:exit:other" to a shared journal, `other` being the
// name of the other collider's object; an optional action runs after each note.
class TriggerRecorder : public Behaviour {
  public:
    TriggerRecorder(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}

    void onTriggerEnter(Collider& other) override {
        entered.push_back(&other);
        note("enter", other);
        if (afterEnter) afterEnter(other);
    }
    void onTriggerExit(Collider& other) override { note("exit", other); }

    std::function<void(Collider&)> afterEnter;
    std::vector<Collider*> entered;  // the colliders handed to onTriggerEnter, in order

  private:
    void note(const char* hook, Collider& other) {
        journal_.push_back(name_ + ":" + hook + ":" + other.object().name());
    }
    std::vector<std::string>& journal_;
    std::string name_;
};

// An engine with one test scene in its build list, driven at 60 frames a second.
class PhysicsFixture {
  public:
    PhysicsFixture() : host(engine, 60) {}

    void load(SceneBuilder build) {
        engine.scenes().addToBuild("PhysicsTest", std::move(build));
        engine.start();
    }
    // Any loaded object, active or not.
    SceneObject& object(const std::string& name) {
        SceneObject* found =
            engine.scenes().walk([&](SceneObject& o) { return o.name() == name; }, true);
        if (!found) throw std::runtime_error("no object " + name);
        return *found;
    }
    template <class T>
    T& component(const std::string& name) {
        T* found = object(name).getComponent<T>();
        if (!found) throw std::runtime_error("no such component on " + name);
        return *found;
    }
    PhysicsWorld& world() { return engine.service<PhysicsWorld>(); }
    void step(int frames = 1) { host.runFrames(frames); }
    // The journal so far, which is then emptied.
    std::vector<std::string> take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;  // declared first, so it outlives the engine's teardown
    Engine engine;
    HeadlessHost host;
};

// A static trigger box with a recorder.
inline SceneObject& addZone(std::vector<std::string>& journal, SceneObject& o, Vec3 position,
                            Vec3 size = {2, 2, 2}) {
    o.setPosition(position);
    o.addComponent<BoxCollider>(Vec3{}, size).isTrigger = true;
    o.addComponent<TriggerRecorder>(journal, o.name());
    return o;
}

// A solid unit box with a body and a recorder.
inline SceneObject& addCar(std::vector<std::string>& journal, SceneObject& o, Vec3 position) {
    o.setPosition(position);
    o.addComponent<Body>();
    o.addComponent<BoxCollider>();
    o.addComponent<TriggerRecorder>(journal, o.name());
    return o;
}

}  // namespace bd::test
