/*
 * Renames a file and its SQLite side files to one shared new base name. The search for a free
 * number ends before anything is renamed. The main file goes first, and if that fails the side
 * files are not touched; after it, one side file's failure does not stop the others.
 */
#include "platform/store/MoveAside.h"

#include <array>
#include <string_view>

namespace bd {

namespace {

constexpr std::array<std::string_view, 3> sideSuffixes{"-wal", "-shm", "-journal"};
// Far more than a player could ever collect; the bound only keeps the search finite.
constexpr int maxMovedAside = 100000;

std::filesystem::path withSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

bool taken(const std::filesystem::path& path) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as taken.
    const auto status = std::filesystem::symlink_status(path, ec);
    // When the name cannot even be looked at, treat it as taken rather than risk replacing it.
    if (ec) return ec != std::errc::no_such_file_or_directory;
    return std::filesystem::exists(status);
}

bool setTaken(const std::filesystem::path& base) {
    if (taken(base)) return true;
    for (const auto suffix : sideSuffixes)
        if (taken(withSuffix(base, suffix))) return true;
    return false;
}

}  // namespace

MoveAsideResult moveDatabaseAside(const std::filesystem::path& file) {
    MoveAsideResult result;
    std::filesystem::path target;
    // If "x.corrupt-1" is gone but "x.corrupt-1-wal" remains, n = 1 is passed over and
    // "x.corrupt-2" is tried next.
    for (int n = 1; n <= maxMovedAside && target.empty(); ++n) {
        const auto candidate = withSuffix(file, ".corrupt-" + std::to_string(n));
        if (!setTaken(candidate)) target = candidate;
    }
    if (target.empty()) {
        result.error = "no free name to move it to";
        return result;
    }
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        result.error = "cannot rename it: " + ec.message();
        return result;
    }
    result.moved = true;
    result.movedTo = target;
    for (const auto suffix : sideSuffixes) {
        const auto side = withSuffix(file, suffix);
        if (!taken(side)) continue;
        std::filesystem::rename(side, withSuffix(target, suffix), ec);
        // moved stays true here, so a caller must read error as well to learn that a side file
        // stayed.
        if (ec) result.error += "cannot move " + side.string() + ": " + ec.message() + "; ";
    }
    return result;
}

}  // namespace bd
