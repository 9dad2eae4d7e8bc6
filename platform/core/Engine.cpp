#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace bd {

namespace {
Engine* g_current = nullptr;

std::vector<std::function<void()>>& runResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

// Objects of a subtree that share its new state, in depth-first order; an object whose
// own flag is off keeps its children out.
void collectActive(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (const auto& child : object.children()) {
        if (child->activeSelf()) collectActive(*child, out);
    }
}

// The object and everything under it, parents before children, in child order.
std::vector<SceneObject*> subtreeOf(SceneObject& root) {
    std::vector<SceneObject*> objects;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        objects.push_back(o);
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    return objects;
}

std::vector<Behaviour*> behavioursOf(const SceneObject& object) {
    std::vector<Behaviour*> found;
    for (const auto& c : object.components()) {
        if (auto* b = c->asBehaviour()) found.push_back(b);
    }
    return found;
}
}  // namespace

RunReset::RunReset(std::function<void()> reset) {
    runResets().push_back(std::move(reset));
}

Engine::Engine() : localClock_(std::make_unique<SystemLocalClock>()), scenes_(*this) {
    assert(!g_current && "only one engine at a time");
    g_current = this;
    for (const auto& reset : runResets()) reset();
}

Engine::~Engine() {
    scenes_.destroyAll();
    // Services go after every object that may use them, newest first.
    while (!services_.empty()) {
        auto [slot, service] = std::move(services_.back());
        services_.pop_back();
        serviceBySlot_[slot] = nullptr;
        service.reset();
    }
    g_current = nullptr;
}

std::size_t detail::nextServiceSlot() {
    static std::size_t next = 0;
    return next++;
}

Engine& Engine::current() {
    assert(g_current && "no engine is running");
    return *g_current;
}

bool Engine::exists() {
    return g_current != nullptr;
}

void Engine::start() {
    scenes_.loadNow(0);
}

// The frame. The order is the engine's contract with the game; docs/engine.md says why
// each phase sits where it does.
void Engine::frame(Ticks realStep) {
    assert(!abandoned_ && "an abandoned run only ends");
    // 1. Host events: input, background and foreground. Behaviours see one input state
    //    for the whole frame.
    deliverHostEvents();

    // 2. The clock, then the sequence scheduler learns the new times.
    clock_.advance(realStep);
    localClock_->advanceReal(clock_.realStepTicks());
    sequences_.beginFrame(clock_.frame(), clock_.gameTicks(), clock_.realTicks());

    // 3. Before-first-frame hooks of behaviours created or enabled since the last frame.
    runStartHooks();

    // 4. Physics, and its trigger events once the step is over. Nothing moves while the
    //    game is paused by a time scale of 0.
    if (physics_ && clock_.gameStepTicks() > 0) physics_->step(clock_.gameStepTicks());

    // 5. Every-frame hooks.
    runUpdates(updates_, updateHoles_, false);

    // 6. Delayed calls, then 7. sequences whose wait is over: both see what this frame's
    //    hooks did.
    delayedCalls_.runDue(clock_.gameTicks(), clock_.frame());
    sequences_.runDue();

    // 8. After-update hooks: cameras follow what moved.
    runUpdates(lateUpdates_, lateUpdateHoles_, true);

    // 9. Render, then 10. end-of-frame waits, which may read the rendered frame.
    if (renderer_) renderer_->render();
    sequences_.runEndOfFrame();

    // 11. Objects destroyed during the frame go now, and 12. a requested scene load last,
    //     so nothing of the old scene runs after it is gone.
    runDeferredDestroys();
    scenes_.performPendingLoad();
}

void Engine::deliverHostEvents() {
    auto events = std::move(hostEvents_);
    hostEvents_.clear();
    for (auto& event : events) event();
    input_.latch();
    auto pauses = std::move(pendingPauses_);
    pendingPauses_.clear();
    for (bool paused : pauses) {
        std::vector<Handle<Behaviour>> targets;
        scenes_.walk(
            [&](SceneObject& o) {
                for (Behaviour* b : behavioursOf(o)) {
                    if (b->live_) targets.push_back(b->handleAs<Behaviour>());
                }
                return false;
            },
            false);
        for (auto& t : targets) {
            if (Behaviour* b = t.get(); b && b->live_) b->onAppPause(paused);
        }
    }
}

void Engine::onBehaviourAttached(Behaviour& b) {
    if (building_ || !b.object().activeInHierarchy()) return;
    createAndEnable(b);
}

void Engine::createAndEnable(Behaviour& b) {
    if (!b.created_) {
        if (beforeCreate_) beforeCreate_(b);
        b.created_ = true;
        b.onCreate();
    }
    if (b.enabled_ && b.object().activeInHierarchy() && !b.object().destroyRequested()) {
        enableBehaviour(b);
    }
}

void Engine::enableBehaviour(Behaviour& b) {
    if (b.live_) return;
    b.live_ = true;
    if (b.wantsUpdate_) {
        b.updateSlot_ = static_cast<int>(updates_.size());
        updates_.push_back(&b);
    }
    if (b.wantsLateUpdate_) {
        b.lateUpdateSlot_ = static_cast<int>(lateUpdates_.size());
        lateUpdates_.push_back(&b);
    }
    if (!b.started_ && !b.startQueued_) {
        b.startQueued_ = true;
        startQueue_.push_back(b.handleAs<Behaviour>());
    }
    b.onEnable();
}

void Engine::disableBehaviour(Behaviour& b) {
    if (!b.live_) return;
    unlist(b);
    b.onDisable();
}

void Engine::unlist(Behaviour& b) {
    b.live_ = false;
    if (b.updateSlot_ >= 0) {
        updates_[static_cast<std::size_t>(b.updateSlot_)] = nullptr;
        b.updateSlot_ = -1;
        ++updateHoles_;
    }
    if (b.lateUpdateSlot_ >= 0) {
        lateUpdates_[static_cast<std::size_t>(b.lateUpdateSlot_)] = nullptr;
        b.lateUpdateSlot_ = -1;
        ++lateUpdateHoles_;
    }
}

void Engine::behaviourEnabledChanged(Behaviour& b) {
    if (building_ || !b.object().activeInHierarchy()) return;
    if (b.enabled_) {
        createAndEnable(b);
    } else {
        disableBehaviour(b);
    }
}

void Engine::awaken(Scene& scene) {
    std::vector<SceneObject*> objects;
    for (const auto& root : scene.roots()) {
        if (root->activeSelf()) collectActive(*root, objects);
    }
    for (SceneObject* o : objects) {
        for (Behaviour* b : behavioursOf(*o)) {
            if (o->activeInHierarchy()) createAndEnable(*b);
        }
    }
}

void Engine::activateTree(SceneObject& root) {
    std::vector<SceneObject*> objects;
    collectActive(root, objects);
    for (SceneObject* o : objects) o->activeInHierarchy_ = true;
    noteStructureChange();
    if (building_) return;
    // Hooks may switch objects of this very subtree off again: check before each one.
    std::vector<Handle<SceneObject>> handles;
    for (SceneObject* o : objects) handles.push_back(o->handle());
    for (auto& h : handles) {
        SceneObject* o = h.get();
        if (!o || !o->activeInHierarchy()) continue;
        for (Behaviour* b : behavioursOf(*o)) {
            if (o->activeInHierarchy()) createAndEnable(*b);
        }
    }
}

void Engine::deactivateTree(SceneObject& root) {
    std::vector<SceneObject*> objects;
    collectActive(root, objects);
    for (SceneObject* o : objects) o->activeInHierarchy_ = false;
    noteStructureChange();
    if (building_) return;
    std::vector<Handle<SceneObject>> handles;
    for (SceneObject* o : objects) handles.push_back(o->handle());
    for (auto& h : handles) {
        SceneObject* o = h.get();
        if (!o || o->activeInHierarchy()) continue;
        for (Behaviour* b : behavioursOf(*o)) {
            if (o->activeInHierarchy()) break;  // a disabled hook switched it back on
            b->stopAllSequences();
            disableBehaviour(*b);
        }
    }
}

void Engine::queueDestroy(SceneObject& object) {
    destroyQueue_.push_back(object.handle());
}

void Engine::destroyNow(SceneObject& object) {
    const std::vector<SceneObject*> objects = subtreeOf(object);
    for (SceneObject* o : objects) o->destroyRequested_ = true;
    noteStructureChange();
    if (!abandoned_) {
        for (SceneObject* o : objects) {
            for (Behaviour* b : behavioursOf(*o)) {
                b->stopAllSequences();
                disableBehaviour(*b);
                if (b->created_) b->onDestroy();
            }
        }
    }
    // The hooks may have started sequences, or added behaviours and children to what is
    // going: sweep the subtree as it is now, so nothing of it stays in the frame's lists.
    for (SceneObject* o : subtreeOf(object)) {
        o->destroyRequested_ = true;
        for (Behaviour* b : behavioursOf(*o)) {
            b->stopAllSequences();
            delayedCalls_.cancelAll(*b);
            unlist(*b);
        }
        for (const auto& c : o->components()) {
            c->onDetached();
            c->lifetime_.end();
        }
        o->lifetime_.end();
    }
    // Freeing the root frees the subtree.
    if (SceneObject* parent = object.parent()) {
        auto& siblings = parent->children_;
        std::erase_if(siblings,
                      [&](const std::unique_ptr<SceneObject>& c) { return c.get() == &object; });
        return;
    }
    for (Scene* scene : {scenes_.activeScene(), &scenes_.persistentScene()}) {
        if (scene && scene->takeRoot(&object)) return;
    }
}

void Engine::runStartHooks() {
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& h : queue) {
        Behaviour* b = h.get();
        if (!b) continue;
        b->startQueued_ = false;
        if (!b->live_ || b->started_) continue;  // queued again when next enabled
        b->started_ = true;
        b->onStart();
    }
}

void Engine::runUpdates(std::vector<Behaviour*>& list, std::size_t& holes, bool late) {
    // Behaviours enabled during this walk join at the end and run from the next frame.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        if (!b || !b->started_) continue;
        if (late) {
            b->onLateUpdate();
        } else {
            b->onUpdate();
        }
    }
    if (holes > 0) compact(list, holes, late);
}

void Engine::compact(std::vector<Behaviour*>& list, std::size_t& holes, bool late) {
    std::size_t out = 0;
    for (Behaviour* b : list) {
        if (!b) continue;
        (late ? b->lateUpdateSlot_ : b->updateSlot_) = static_cast<int>(out);
        list[out++] = b;
    }
    list.resize(out);
    holes = 0;
}

void Engine::runDeferredDestroys() {
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& h : queue) {
            if (SceneObject* o = h.get()) destroyNow(*o);
        }
    }
}

SceneObject* Engine::find(std::string_view name) const {
    return scenes_.walk([&](SceneObject& o) { return o.name() == name; }, false);
}

SceneObject* Engine::findWithTag(std::string_view tag) const {
    return scenes_.walk([&](SceneObject& o) { return o.compareTag(tag); }, false);
}

std::vector<SceneObject*> Engine::findAllWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<SceneObject*> found;
    scenes_.walk(
        [&](SceneObject& o) {
            if (o.compareTag(tag)) found.push_back(&o);
            return false;
        },
        includeInactive);
    return found;
}

}  // namespace bd
