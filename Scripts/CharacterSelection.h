#pragma once

#include <vector>

#include "Scripts/MissingRefs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Sequence.h"

namespace bd {

class SceneObject;
class Text;

// The driver-character choice between the level list and the gameplay scene. The player
// pages through the characters in a ring, each with its information card and effect;
// choosing one stores its index and loads the gameplay scene behind the loading cover.
// The wallet is shown for information only: every character is free.
class CharacterSelection : public Behaviour {
  public:
    // Set in the scene. The three lists run in the same order, that of the gameplay
    // scene's drivers; the entries at the starting index are the ones shown as built.
    std::vector<SceneObject*> characters;
    std::vector<SceneObject*> information;
    std::vector<SceneObject*> particle;
    int currentIndex = 0;
    SceneObject* loading = nullptr;
    Text* coin = nullptr;
    Text* dimond = nullptr;

    void onStart() override;
    const TypeInfo& typeInfo() const override;

    void NextCharacter();
    void PreviousCharacter();
    void SelectCharacter();
    void Back();

  private:
    Sequence DelayLoading();
    void setShown(bool shown);
    void setEntry(const std::vector<SceneObject*>& list, const char* field, bool shown);
    bool hasCharacters();

    MissingRefs refs_{"CharacterSelection"};
};

}  // namespace bd
