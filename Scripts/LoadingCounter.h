#pragma once

#include "Scripts/MissingRefs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Sequence.h"

namespace bd {

class Text;

// The percentage on a loading cover: every time the cover is shown it counts from 0 to
// 100 over 7 seconds of game time; hiding the cover stops the count and shows 0 again.
class LoadingCounter : public Behaviour {
  public:
    // Shows the count, set in the scene.
    Text* counterText = nullptr;

    // Fixed by the game, not by the scene: the registry shows them but refuses a new value.
    static constexpr float duration = 7.0f;
    static constexpr int maxCount = 100;

    void onEnable() override;
    void onDisable() override;
    const TypeInfo& typeInfo() const override;

  private:
    Sequence CountTo(int targetCount, float countDuration);
    void show(int count);

    MissingRefs refs_{"LoadingCounter"};
};

// The count shown after `elapsed` seconds of a run towards `targetCount` over
// `countDuration`: the share of the duration, clamped to 0..1, times the target, rounded to
// the nearest whole number with ties going to the even one.
int loadingCountAt(float elapsed, float countDuration, int targetCount);

}  // namespace bd
