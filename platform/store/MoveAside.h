#pragma once

#include <filesystem>
#include <string>

namespace bd {

struct MoveAsideResult {
    bool moved = false;
    std::filesystem::path movedTo;  // the main file's new name, when moved
    std::string error;              // why not, or which side file stayed behind
};

// Renames a database file to "<name>.corrupt-<n>" and its SQLite side files ("-wal", "-shm",
// "-journal") to the same name with their suffix, n being the first number none of whose
// names is taken: an earlier moved-aside set is never replaced. A side file left behind
// would be replayed into the next database of that name, so failing to move one is a failure.
MoveAsideResult moveDatabaseAside(const std::filesystem::path& file);

}  // namespace bd
