#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace bd {

class Engine;
class SceneObject;

// The build list and the scene that is loaded now. Loads asked for during a frame are
// carried out at its end: every object not kept across loads is destroyed with its
// sequences, the next scene is built, and its objects are created and enabled.
class SceneManager {
  public:
    explicit SceneManager(Engine& engine);
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;
    ~SceneManager();

    void addToBuild(std::string name, SceneBuilder builder);
    std::size_t buildCount() const { return build_.size(); }
    const std::string* buildName(int index) const;
    int buildIndexOf(std::string_view name) const;

    // Asks for a load at the end of this frame. False, with an error logged, for a scene
    // not in the build list.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    // Reloads the active scene by its build position.
    void reloadActive();
    bool loadPending() const { return pending_.has_value(); }

    // Carries out a load now; used by the engine at the end of the frame and at start-up.
    void loadNow(int buildIndex);
    void performPendingLoad();

    Scene* activeScene() const { return active_.get(); }
    // Objects kept across loads live here.
    Scene& persistentScene() { return *persistent_; }
    void keepAcrossLoads(SceneObject& object);

    // Every loaded object, the kept ones first, depth first in child order. The visitor
    // returns true to stop the walk; the object it stopped at is returned.
    template <class F>
    SceneObject* walk(F&& visit, bool includeInactive) const;

    void destroyAll();

  private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    void destroyRoots(Scene& scene);

    Engine& engine_;
    std::vector<Entry> build_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::optional<int> pending_;
    std::vector<Handle<SceneObject>> keptAtBuild_;
};

namespace detail {
template <class F>
SceneObject* walkTree(SceneObject& object, F& visit, bool includeInactive) {
    if (!includeInactive && !object.activeInHierarchy()) return nullptr;
    if (visit(object)) return &object;
    for (const auto& child : object.children()) {
        if (SceneObject* hit = walkTree(*child, visit, includeInactive)) return hit;
    }
    return nullptr;
}
}  // namespace detail

template <class F>
SceneObject* SceneManager::walk(F&& visit, bool includeInactive) const {
    for (const Scene* scene : {persistent_.get(), active_.get()}) {
        if (!scene) continue;
        for (const auto& root : scene->roots()) {
            if (SceneObject* hit = detail::walkTree(*root, visit, includeInactive)) return hit;
        }
    }
    return nullptr;
}

}  // namespace bd
