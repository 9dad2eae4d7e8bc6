#pragma once

#include <string>
#include <vector>

namespace bd {

class Engine;

// What the simulated SDKs have on the screen, one line each, for a text view of the game:
//   "ad up: interstitial"                 a full-screen ad and its format
//   "banner top-left: standard 320x50"    every banner showing, by position and size
//   "consent form up"                     the consent form, while the user has not answered
// Nothing when no SDK has anything up.
std::vector<std::string> adScreenLines(const Engine& engine);

}  // namespace bd
