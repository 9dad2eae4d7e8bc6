#pragma once

#include <string>

namespace bd {

// A piece of audio as the game sees it: a name for the trace and a length in seconds.
// There are no samples; a source "plays" a clip by letting its length pass in real time.
struct SoundClip {
    std::string name;
    double length = 0;
};

}  // namespace bd
