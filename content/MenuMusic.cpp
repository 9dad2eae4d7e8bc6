#include "content/MenuMusic.h"

#include "Scripts/BackGroundMusic.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/media/SoundSource.h"

namespace bd {

SceneObject& buildMenuMusic(Scene& scene) {
    SceneObject& object = scene.createRoot("Sound");
    // Loops for as long as a caller lets it; it does not start by itself, because the main
    // menu decides from the "sound" switch whether it plays at all.
    auto& source = object.addComponent<SoundSource>(SoundClip{"MenuTheme", 96.0}, true);
    source.volume = 0.8f;
    object.addComponent<BackGroundMusic>().Sound = &source;
    return object;
}

}  // namespace bd
