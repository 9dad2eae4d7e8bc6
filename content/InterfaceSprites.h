#pragma once

namespace bd {

class Engine;

// The pictures the interface names, drawn in code (the game ships no art): the splash's
// logos, avatars, flags, company badges, ticks, the spin wheel, the mode, weather and
// control cards, the driving controls and the HUD's icons. Added to the engine's sprite
// library once per run; every scene builder calls it, so any scene can come first.
void addInterfaceSprites(Engine& engine);

}  // namespace bd
