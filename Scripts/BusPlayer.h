#pragma once

#include <string>
#include <vector>

#include "Scripts/MissingRefs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Sequence.h"

namespace bd {

class GameManager;
class SceneObject;
class SoundSource;

// On the player's bus: the route markers it drives through tell it what comes next. Each
// marker's tag shows an instruction panel and plays a voice line, switches the marker off
// so that it speaks once, and a short sequence hides the panels again. The conversation
// marker plays the level's lines one after another with their subtitles.
class BusPlayer : public Behaviour {
  public:
    // The lines of one level's conversation and their subtitles; both none for a level
    // that has no conversation.
    struct LevelAudio {
        const std::vector<SoundSource*>* lines = nullptr;
        const std::vector<std::string>* subtitles = nullptr;
    };

    // A conversation is running; a second one is refused.
    bool isPlaying = false;
    // Made once and reused by every hide sequence, so a marker costs no new wait.
    const WaitForSeconds uiHideDelay{1};
    const WaitForSeconds uiExtraDelay{2};
    GameManager* GM = nullptr;
    int currentMode = 1;

    void onStart() override;
    void onTriggerEnter(Collider& other) override;

    void ShowUI(SceneObject* ui, SoundSource* sound);
    void DisableTrigger(Collider& obj);
    Sequence HideUIRoutine();
    Sequence PlaySequence();
    LevelAudio GetLevelAudio(int levelIndex) const;

    const TypeInfo& typeInfo() const override;

  private:
    void endConversation();

    MissingRefs missing_{"BusPlayer"};
};

}  // namespace bd
