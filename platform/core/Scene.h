#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace bd {

class Engine;
class Material;
class SceneObject;

// The objects of one loaded scene. The scene owns its root objects; roots own their
// children.
class Scene {
  public:
    Scene(Engine& engine, std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return engine_; }

    SceneObject& createRoot(std::string name);

    // Assets the scene's objects use (materials, textures, sound clips), kept as long as
    // the scene.
    template <class T, class... Args>
    T& makeAsset(Args&&... args) {
        auto asset = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *asset;
        assets_.push_back(std::move(asset));
        if constexpr (std::is_same_v<T, Material>) materials_.push_back(&ref);
        return ref;
    }
    // The scene's materials, for tools that name them (the runner's `expect field`).
    const std::vector<Material*>& materials() const { return materials_; }
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

  private:
    friend class SceneManager;
    friend class Engine;
    std::unique_ptr<SceneObject> takeRoot(SceneObject* object);
    void adoptRoot(std::unique_ptr<SceneObject> object);

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    std::vector<std::shared_ptr<void>> assets_;  // declared first: freed after the objects
    std::vector<Material*> materials_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

// Creates a scene's objects and wires their references. Hooks do not run while a scene is
// being built; they run once the whole scene exists.
using SceneBuilder = std::function<void(Scene&)>;

}  // namespace bd
