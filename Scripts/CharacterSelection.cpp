/*
 * Pages through parallel lists of scene objects and passes the chosen index on through the
 * preference store. currentIndex is the shared state: setShown hides the entries at it, the paging
 * method moves it, and setShown shows the new ones. SelectCharacter saves it and starts the
 * delayed load, while Back stores a flag and loads the menu without a delay.
 */
#include "Scripts/CharacterSelection.h"

#include <string>

#include "Scripts/SavedKeys.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"

namespace bd {

void CharacterSelection::onStart() {
    const PreferenceStore& store = prefs(engine());
    if (refs_.has(dimond, "dimond")) dimond->setText(std::to_string(store.getInt(keys::Dimond, 0)));
    if (refs_.has(coin, "coin")) coin->setText(std::to_string(store.getInt(keys::TotalCash, 0)));
}

void CharacterSelection::NextCharacter() {
    if (!hasCharacters()) return;
    // Hide before moving: setEntry reads currentIndex, so afterwards the old entries would stay on
    // screen.
    setShown(false);
    // The signed count keeps the wrap below right for negative values: with 3 characters, an index
    // of 2 gives 0 and an index of -2 gives (-1 + 3) % 3 = 2.
    const int count = static_cast<int>(characters.size());
    // Kept within the ring even from a starting index the scene set below 0.
    currentIndex = ((currentIndex + 1) % count + count) % count;
    setShown(true);
}

void CharacterSelection::PreviousCharacter() {
    if (!hasCharacters()) return;
    setShown(false);
    --currentIndex;
    // With 3 characters, 0 steps to -1 and wraps to 2.
    if (currentIndex < 0) currentIndex = static_cast<int>(characters.size()) - 1;
    setShown(true);
}

void CharacterSelection::SelectCharacter() {
    prefs(engine()).setInt(keys::SelectedCharacter, currentIndex);
    startSequence(DelayLoading());
}

void CharacterSelection::Back() {
    prefs(engine()).setInt(keys::CharachterBack, 1);
    engine().scenes().loadScene("MainMenu");
}

Sequence CharacterSelection::DelayLoading() {
    if (refs_.has(loading, "loading")) loading->setActive(true);
    // The two waits add up: the cover stays for 8 seconds before the load is requested.
    co_await WaitForSeconds{4};
    co_await WaitForSeconds{4};
    engine().scenes().loadScene("GamePlay");
}

// The character, its card and its effect, in that order.
void CharacterSelection::setShown(bool shown) {
    setEntry(characters, "characters", shown);
    setEntry(information, "information", shown);
    setEntry(particle, "particle", shown);
}

void CharacterSelection::setEntry(const std::vector<SceneObject*>& list, const char* field,
                                  bool shown) {
    // The three lists share one index; a null entry is skipped, so a gap in one list leaves the
    // others working.
    if (SceneObject* entry = refs_.entry(list, currentIndex, field)) entry->setActive(shown);
}

bool CharacterSelection::hasCharacters() {
    // An empty ring has nothing to page through (and no modulo to take).
    if (!characters.empty()) return true;
    // The result is dropped; the call only lets the guard handle the missing entry as it does
    // elsewhere.
    refs_.entry(characters, currentIndex, "characters");
    return false;
}

const TypeInfo& CharacterSelection::typeInfo() const {
    static const TypeInfo info =
        TypeBuilder<CharacterSelection>("CharacterSelection")
            .op("NextCharacter", &CharacterSelection::NextCharacter)
            .op("PreviousCharacter", &CharacterSelection::PreviousCharacter)
            .op("SelectCharacter", &CharacterSelection::SelectCharacter)
            .op("Back", &CharacterSelection::Back)
            .field("characters", &CharacterSelection::characters)
            .field("information", &CharacterSelection::information)
            .field("particle", &CharacterSelection::particle)
            .field("currentIndex", &CharacterSelection::currentIndex)
            .field("loading", &CharacterSelection::loading)
            .field("coin", &CharacterSelection::coin)
            .field("dimond", &CharacterSelection::dimond)
            .build();
    return info;
}

}  // namespace bd
