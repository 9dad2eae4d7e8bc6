#pragma once

#include <filesystem>
#include <istream>
#include <ostream>

#include "app/App.h"
#include "app/GameSetup.h"

namespace bd {

class TraceWriter;

struct PlayOptions {
    std::filesystem::path dataFolder;
    TraceWriter* trace = nullptr;
    bool prompt = false;  // print "> " before each command (when a person types them)
    // Write the session down as a scenario file that replays it (see Recorder); empty: not.
    std::filesystem::path record;
};

// A person's run: the system's clock and zone (set once, so that `clock` and `zone` can
// move them) and a fresh seed.
RunStart playerStart(const std::filesystem::path& folder);

// Text play: one run of the app on the data folder, driven by commands read line by line.
// Time moves only when a command moves it. After each command the screen is printed when
// it changed (only its header when just the time moved). Ends at `quit`, at the end of the
// input, or when the game asks to quit; the app is then closed as a person would close it.
int playText(const GameSetup& game, const PlayOptions& options, std::istream& in,
             std::ostream& out);

}  // namespace bd
