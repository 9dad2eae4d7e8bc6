/*
 * Holds a scene's root objects and passes them between scenes by moving their owning pointers, so
 * an object keeps its address and its children when it changes scene.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/SceneObject.h"

namespace bd {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() = default;

SceneObject& Scene::createRoot(std::string name) {
    roots_.push_back(std::make_unique<SceneObject>(engine_, std::move(name)));
    return *roots_.back();
}

// Gives null, and changes nothing, when the object is not a root of this scene.
std::unique_ptr<SceneObject> Scene::takeRoot(SceneObject* object) {
    auto it =
        std::find_if(roots_.begin(), roots_.end(),
                     [&](const std::unique_ptr<SceneObject>& r) { return r.get() == object; });
    if (it == roots_.end()) return nullptr;
    auto taken = std::move(*it);
    // The moved-from entry must go, or roots_ would hold a null.
    roots_.erase(it);
    return taken;
}

void Scene::adoptRoot(std::unique_ptr<SceneObject> object) {
    roots_.push_back(std::move(object));
}

}  // namespace bd
