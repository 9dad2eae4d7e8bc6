/*
 * Creates folders and files that only their owner can use, and repairs the permission bits of
 * existing ones. The two functions that change an existing file's mode first check that it is a
 * regular file owned by the effective user, and skip it silently otherwise.
 */
#include "platform/store/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace bd {

namespace {
bool ownedByUs(const struct stat& st) {
    return st.st_uid == ::geteuid();
}
}  // namespace

void createPrivateFolders(const std::filesystem::path& folder, std::error_code& ec) {
    ec.clear();
    std::vector<std::filesystem::path> missing;
    // Collects missing folders from the deepest up to the first that exists. A relative path ends
    // at the empty path, an absolute one at the root, which is its own parent.
    for (std::filesystem::path p = folder; !p.empty(); p = p.parent_path()) {
        std::error_code statError;
        if (std::filesystem::exists(p, statError)) break;
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    // Parents come last in the list, so it is walked backwards. EEXIST is accepted because another
    // process may have made the folder since the check; the test at the end still catches a plain
    // file of that name.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            ec = std::error_code(errno, std::generic_category());
            return;
        }
    }
    if (!std::filesystem::is_directory(folder, ec) && !ec)
        ec = std::make_error_code(std::errc::not_a_directory);
}

void makePrivate(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !ownedByUs(st)) return;
    // The mask clears the lowest six bits: 0644 becomes 0600, and 0444 becomes 0400.
    if ((st.st_mode & 0077) != 0) ::chmod(file.c_str(), st.st_mode & 07700);
}

bool createPrivateFile(const std::filesystem::path& file) {
    // O_EXCL makes the check and the creation one step, so an existing file is never opened or
    // changed; it counts as success below.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return errno == EEXIST;
}

void healSideFiles(const std::filesystem::path& file) {
    if (::access(file.c_str(), W_OK) != 0) return;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = file.string() + suffix;
        struct stat st {};
        if (::stat(side.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || !ownedByUs(st)) continue;
        if ((st.st_mode & S_IWUSR) == 0)
            ::chmod(side.c_str(), (st.st_mode & 07700) | S_IRUSR | S_IWUSR);
    }
}

}  // namespace bd
