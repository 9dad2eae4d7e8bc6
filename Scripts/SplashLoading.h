#pragma once

#include "Scripts/MissingRefs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Sequence.h"

namespace bd {

class AdmobAdManager;
class SceneObject;

// Runs the first scene: the intro for 7 seconds, then the second splash screen for 3 while
// the first top banner is asked for, then the main menu.
//
// The banner's last step (keep the wide banner and drop the small ones, or fall back to
// the two small ones when the wide one did not come up) falls one second into the main
// menu. So that it runs, the behaviour keeps its own object across that one load and
// removes it once the step is done; it must therefore sit on a root object of its own,
// apart from the splash screens, which go with their scene.
class SplashLoading : public Behaviour {
  public:
    // Scene objects of the splash, set in the scene. Held as handles because this
    // behaviour outlives them by a second: they read as none once their scene is gone.
    Handle<SceneObject> introVideo;
    Handle<SceneObject> splashTwo;

    void onStart() override;
    const TypeInfo& typeInfo() const override;

  private:
    Sequence Delay();
    Sequence topAdoptiveBanner();
    void show(const Handle<SceneObject>& screen, const char* field, bool shown);
    AdmobAdManager* adManager();

    SequenceHandle banner_;
    bool handedOver_ = false;
    MissingRefs refs_{"SplashLoading"};
};

}  // namespace bd
