#pragma once

#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/ChangeFeed.h"
#include "platform/core/Clock.h"
#include "platform/core/DelayedCalls.h"
#include "platform/core/Input.h"
#include "platform/core/LocalClock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SequenceScheduler.h"

namespace bd {

class Behaviour;
class SceneObject;

// The parts of the frame that live outside the core: the physics world and the renderer
// register themselves here.
class PhysicsStep {
  public:
    virtual ~PhysicsStep() = default;
    virtual void step(Ticks gameStep) = 0;  // and then deliver its trigger events
};
class RenderStep {
  public:
    virtual ~RenderStep() = default;
    virtual void render() = 0;
};

// Process-wide game state is reset at the start of every run of the app, so that one
// run (or one test) never sees another's. Register a reset with a static RunReset.
struct RunReset {
    explicit RunReset(std::function<void()> reset);
};

// One run of the app: scenes, the frame, the clock and the engine services. Exactly one
// engine exists at a time; process-wide game state reaches it through current().
class Engine {
  public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    static Engine& current();
    static bool exists();

    Clock& clock() { return clock_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    Application& application() { return application_; }
    ChangeFeed& changes() { return changes_; }
    SceneManager& scenes() { return scenes_; }
    SequenceScheduler& sequences() { return sequences_; }
    DelayedCalls& delayedCalls() { return delayedCalls_; }
    LocalClock& localClock() { return *localClock_; }
    void setLocalClock(std::unique_ptr<LocalClock> clock) { localClock_ = std::move(clock); }

    // Engine services (physics world, sound mixer, preference store ...), one of each type,
    // destroyed after every scene object and in reverse order of creation. A service type
    // constructible from Engine& is created on first use.
    template <class T, class... Args>
    T& emplaceService(Args&&... args);
    template <class T>
    T& service();
    template <class T>
    T* findService() const;

    void setPhysicsStep(PhysicsStep* step) { physics_ = step; }
    void setRenderStep(RenderStep* step) { renderer_ = step; }
    RenderStep* renderStep() const { return renderer_; }

    // Loads scene 0 of the build list now, before the first frame.
    void start();
    // One frame, with this much real time passed since the last one.
    void frame(Ticks realStep);
    // The host reports the app going to the background (true) and back (false); the
    // behaviours hear of it at the start of the next frame.
    void queueAppPause(bool paused) { pendingPauses_.push_back(paused); }
    // Host input and other work to run at the start of the next frame.
    void queueHostEvent(std::function<void()> event) { hostEvents_.push_back(std::move(event)); }
    // Ends the run as a crash of the app would: from now on objects are freed without
    // their disabled and destroyed hooks, so nothing of the game runs while it goes.
    void abandon() { abandoned_ = true; }

    // Finding objects: by name and by tag give active objects only.
    SceneObject* find(std::string_view name) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag, bool includeInactive) const;
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

    // Called by scene objects; not for game code.
    void onBehaviourAttached(Behaviour& b);
    void activateTree(SceneObject& root);
    void deactivateTree(SceneObject& root);
    void behaviourEnabledChanged(Behaviour& b);
    void queueDestroy(SceneObject& object);
    void destroyNow(SceneObject& object);
    // Creates and enables the behaviours of a freshly built scene, all of them before any
    // before-first-frame hook runs.
    void awaken(Scene& scene);
    bool building() const { return building_; }
    void setBuilding(bool building) { building_ = building; }

    // A hook for the scenario runner: sees every behaviour just before it is created, so
    // that values given as scene values are in place for the created hook.
    void setBeforeCreate(std::function<void(Behaviour&)> f) { beforeCreate_ = std::move(f); }
    // Observers of active-flag changes and scene loads (for the runner's trace).
    void setActiveObserver(std::function<void(SceneObject&, bool)> f) { onActive_ = std::move(f); }
    void setSceneObserver(std::function<void(const Scene&)> f) { onScene_ = std::move(f); }
    void notifyActiveChanged(SceneObject& object, bool active) {
        if (onActive_) onActive_(object, active);
    }
    void notifySceneLoaded(const Scene& scene) {
        if (onScene_) onScene_(scene);
    }

    // Grows whenever an object is activated, deactivated or marked for destruction, or gains
    // a component, so that a system caching what takes part (the physics world, the
    // window's renderer) knows to look again.
    std::uint64_t structureVersion() const { return structureVersion_; }
    void noteStructureChange() { ++structureVersion_; }
    // Grows with every pose write to an object that is watched (SceneObject::watchPose).
    std::uint64_t watchedPoseWrites() const { return watchedPoseWrites_; }
    void noteWatchedPoseWrite() { ++watchedPoseWrites_; }

    std::size_t updateCount() const { return updates_.size() - updateHoles_; }

  private:
    void createAndEnable(Behaviour& b);
    void enableBehaviour(Behaviour& b);
    void disableBehaviour(Behaviour& b);
    // Out of the per-frame lists, without the disabled hook.
    void unlist(Behaviour& b);
    void runStartHooks();
    void runUpdates(std::vector<Behaviour*>& list, std::size_t& holes, bool late);
    void compact(std::vector<Behaviour*>& list, std::size_t& holes, bool late);
    void runDeferredDestroys();
    void deliverHostEvents();

    Clock clock_;
    Log log_;
    Random random_;
    Input input_;
    Application application_;
    ChangeFeed changes_;
    std::unique_ptr<LocalClock> localClock_;
    // Services in the order they were made, by their type's slot; looking one up is an
    // index, not a search by type name (behaviours ask for them every frame).
    std::vector<std::pair<std::size_t, std::shared_ptr<void>>> services_;
    std::vector<void*> serviceBySlot_;
    PhysicsStep* physics_ = nullptr;
    std::uint64_t structureVersion_ = 0;
    std::uint64_t watchedPoseWrites_ = 0;
    RenderStep* renderer_ = nullptr;
    SequenceScheduler sequences_;
    DelayedCalls delayedCalls_;
    SceneManager scenes_;

    std::vector<Behaviour*> updates_;
    std::size_t updateHoles_ = 0;
    std::vector<Behaviour*> lateUpdates_;
    std::size_t lateUpdateHoles_ = 0;
    std::vector<Handle<Behaviour>> startQueue_;
    std::vector<Handle<SceneObject>> destroyQueue_;
    std::vector<bool> pendingPauses_;
    std::vector<std::function<void()>> hostEvents_;
    bool building_ = false;
    bool abandoned_ = false;
    std::function<void(Behaviour&)> beforeCreate_;
    std::function<void(SceneObject&, bool)> onActive_;
    std::function<void(const Scene&)> onScene_;
};

namespace detail {
// A number of its own for each service type, given on first use.
std::size_t nextServiceSlot();
template <class T>
std::size_t serviceSlot() {
    static const std::size_t slot = nextServiceSlot();
    return slot;
}
}  // namespace detail

template <class T, class... Args>
T& Engine::emplaceService(Args&&... args) {
    assert(!findService<T>() && "service created twice");
    auto created = std::make_shared<T>(std::forward<Args>(args)...);
    T& ref = *created;
    const std::size_t slot = detail::serviceSlot<T>();
    if (serviceBySlot_.size() <= slot) serviceBySlot_.resize(slot + 1, nullptr);
    serviceBySlot_[slot] = &ref;
    services_.emplace_back(slot, std::move(created));
    return ref;
}

template <class T>
T* Engine::findService() const {
    const std::size_t slot = detail::serviceSlot<T>();
    return slot < serviceBySlot_.size() ? static_cast<T*>(serviceBySlot_[slot]) : nullptr;
}

template <class T>
T& Engine::service() {
    if (T* found = findService<T>()) return *found;
    if constexpr (std::is_constructible_v<T, Engine&>) {
        return emplaceService<T>(*this);
    } else {
        assert(false && "service must be emplaced before use");
        std::abort();
    }
}

template <class T>
T* Engine::findObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    scenes_.walk(
        [&](SceneObject& o) {
            found = o.getComponent<T>();
            return found != nullptr;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> found;
    scenes_.walk(
        [&](SceneObject& o) {
            for (T* t : o.getComponents<T>()) found.push_back(t);
            return false;
        },
        includeInactive);
    return found;
}

}  // namespace bd
