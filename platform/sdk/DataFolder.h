#pragma once

#include <filesystem>
#include <utility>

namespace bd {

// Where this run of the app keeps its files (the preference database, the analytics
// events file). The host sets it at start-up:
//   engine.emplaceService<DataFolder>(dir);
// Without it, the SDKs keep what they record in memory only.
struct DataFolder {
    explicit DataFolder(std::filesystem::path folder) : path(std::move(folder)) {}
    std::filesystem::path path;
};

}  // namespace bd
