#pragma once

namespace bd {

class Scene;

// The driver-character choice: four drivers in the order of the gameplay scene's drivers,
// each with an information card and an effect, the wallet, the paging, select and back
// buttons and the loading cover.
void buildCharacterSelectionScene(Scene& scene);

}  // namespace bd
