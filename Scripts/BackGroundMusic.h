#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace bd {

class MissingRefs;
class SoundSource;
struct RunReset;

// The single player of the menu music. The first one created keeps itself across scene
// loads for the rest of the run; one placed again in a scene loaded later removes itself
// at once, so the music that plays goes on. It consults no setting: the main menu and the
// gameplay scene decide when its sound plays.
class BackGroundMusic : public Behaviour {
  public:
    // The menu music, set in the scene.
    SoundSource* Sound = nullptr;

    // The single instance, or none before the first one is created.
    static BackGroundMusic* Instance() { return instance.get(); }

    void onCreate() override;
    const TypeInfo& typeInfo() const override;

  private:
    static Handle<BackGroundMusic> instance;
    static const RunReset resetInstance;
};

// Plays or stops the menu music for a scene's controller; a missing instance or sound is
// warned about through the controller's guard and nothing happens.
void switchMenuMusic(bool on, MissingRefs& missing);

}  // namespace bd
