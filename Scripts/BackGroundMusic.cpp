/*
 * Keeps one music player across scene loads and lets scene controllers start or stop it. The first
 * instance created claims the static handle, and switchMenuMusic reaches the sound through it, so
 * callers hold no pointer.
 */
#include "Scripts/BackGroundMusic.h"

#include "Scripts/MissingRefs.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/media/SoundSource.h"

namespace bd {

Handle<BackGroundMusic> BackGroundMusic::instance;
const RunReset BackGroundMusic::resetInstance([] { instance.reset(); });

void BackGroundMusic::onCreate() {
    // An instance whose object is gone reads as none.
    if (BackGroundMusic* held = instance.get(); held && held != this) {
        // Returning here leaves the handle on the earlier instance and keeps the duplicate out of
        // keepAcrossLoads.
        object().destroy();
        return;
    }
    instance = handleAs<BackGroundMusic>();
    engine().scenes().keepAcrossLoads(object());
}

const TypeInfo& BackGroundMusic::typeInfo() const {
    static const TypeInfo info = TypeBuilder<BackGroundMusic>("BackGroundMusic")
                                     .field("Sound", &BackGroundMusic::Sound)
                                     .build();
    return info;
}

void switchMenuMusic(bool on, MissingRefs& missing) {
    BackGroundMusic* music = BackGroundMusic::Instance();
    // The order counts: the test stops at a missing instance, so Sound is read only when music is
    // set.
    if (!missing.has(music, "BackGroundMusic.Instance") || !missing.has(music->Sound, "Sound"))
        return;
    if (on) {
        music->Sound->play();
    } else {
        music->Sound->stop();
    }
}

}  // namespace bd
