#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "app/Display.h"
#include "app/GameSetup.h"

namespace bd {

class TraceWriter;

struct WindowSettings {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // A watch window shows recorded frames as fast as it draws instead of at their real
    // speed.
    bool fast = false;
    // No sound (`--mute`, or BUSDRIVE_MUTE in the environment).
    bool mute = false;
};

// Whether the environment asks for no sound: BUSDRIVE_MUTE set to anything but "" or "0".
bool muteFromEnvironment();

// "WIDTHxHEIGHT" with sides from 1 to 16384, or nothing.
std::optional<WindowSettings> parseWindowSize(std::string_view text);

// Whether this build has window play (GLFW, OpenGL and OpenAL were found).
bool windowPlayBuilt();
// Whether there is a display to open a window on.
bool displayPresent();

// A window that shows the runs attached to it frame by frame and takes no input:
// `run --window`. Each run is heard as window play is, its clips kept in soundFolder's
// cache, and its frames then keep to real time, as the sound does. Muted or `fast`, frames
// run as fast as the window draws (a recording's at their real speed unless `fast`). Null,
// with the reason, where no window can open.
std::unique_ptr<Display> openWatchWindow(const WindowSettings& settings,
                                         const std::filesystem::path& soundFolder,
                                         std::string& error);

struct WindowPlayOptions {
    std::filesystem::path dataFolder;
    TraceWriter* trace = nullptr;
    WindowSettings window;
    // Write the session down as a scenario that replays it (see Recorder); empty: not.
    std::filesystem::path record;
    // Where the game's warnings and errors are printed as they happen ("No sound device:
    // ..."), as a scenario run prints them; null: nowhere.
    std::ostream* log = nullptr;
};

// Window play: one run of the app on the data folder in real time, at 60 frames a second,
// driven by the keys, the mouse and gamepads, until the window is closed or the game
// quits; the app is then closed as a person closes it (the store is saved). Returns false,
// with the reason, when no window could open (nothing has run then).
bool playWindow(const GameSetup& game, const WindowPlayOptions& options, std::string& error);

}  // namespace bd
