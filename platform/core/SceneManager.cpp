#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"

namespace bd {

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), persistent_(std::make_unique<Scene>(engine, "DontDestroyOnLoad", -1)) {}

SceneManager::~SceneManager() = default;

void SceneManager::addToBuild(std::string name, SceneBuilder builder) {
    build_.push_back({std::move(name), std::move(builder)});
}

const std::string* SceneManager::buildName(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= build_.size()) return nullptr;
    return &build_[static_cast<std::size_t>(index)].name;
}

int SceneManager::buildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < build_.size(); ++i) {
        if (build_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

bool SceneManager::loadScene(std::string_view name) {
    const int index = buildIndexOf(name);
    if (index < 0) {
        engine_.log().error("Scene '" + std::string(name) + "' is not in the build list");
        return false;
    }
    pending_ = index;
    return true;
}

bool SceneManager::loadScene(int buildIndex) {
    if (!buildName(buildIndex)) {
        engine_.log().error("No scene at build index " + std::to_string(buildIndex));
        return false;
    }
    pending_ = buildIndex;
    return true;
}

void SceneManager::reloadActive() {
    if (active_) loadScene(active_->buildIndex());
}

void SceneManager::performPendingLoad() {
    if (!pending_) return;
    const int index = *pending_;
    pending_.reset();
    loadNow(index);
}

void SceneManager::loadNow(int buildIndex) {
    const std::string* name = buildName(buildIndex);
    if (!name) return;
    if (active_) {
        destroyRoots(*active_);
        active_.reset();
    }
    active_ = std::make_unique<Scene>(engine_, *name, buildIndex);
    engine_.setBuilding(true);
    build_[static_cast<std::size_t>(buildIndex)].builder(*active_);
    engine_.setBuilding(false);
    engine_.notifySceneLoaded(*active_);
    engine_.awaken(*active_);
    auto kept = std::move(keptAtBuild_);
    keptAtBuild_.clear();
    for (const auto& h : kept) {
        if (SceneObject* o = h.get()) keepAcrossLoads(*o);
    }
}

// Destroying a root takes it out of the list, and hooks may add roots while the scene
// goes: those go with it, so nothing of it is freed unseen.
void SceneManager::destroyRoots(Scene& scene) {
    while (!scene.roots().empty()) engine_.destroyNow(*scene.roots().front());
}

void SceneManager::keepAcrossLoads(SceneObject& object) {
    // A builder's survivor is moved once its scene is awake, so that it is created and
    // enabled with the scene it was built in.
    if (engine_.building()) {
        keptAtBuild_.push_back(object.handle());
        return;
    }
    SceneObject* root = &object;
    while (root->parent()) root = root->parent();
    if (!active_) return;
    if (auto taken = active_->takeRoot(root)) persistent_->adoptRoot(std::move(taken));
}

void SceneManager::destroyAll() {
    // Kept objects may still make objects in the active scene while they go.
    while ((active_ && !active_->roots().empty()) || !persistent_->roots().empty()) {
        if (active_) destroyRoots(*active_);
        destroyRoots(*persistent_);
    }
    active_.reset();
}

}  // namespace bd
