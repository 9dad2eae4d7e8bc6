#pragma once

#include <filesystem>
#include <system_error>

namespace bd {

// The player's saved data is theirs alone: folders we create are 0700, files 0600.

// Creates the missing folders of `folder` (not the existing ones, which are the user's
// choice), each readable by its owner only.
void createPrivateFolders(const std::filesystem::path& folder, std::error_code& ec);

// Takes the group's and others' bits off a file of ours that has them; a file owned by
// someone else, or one that is absent, is left as it is. The owner's bits stay, so a file
// made read-only stays read-only.
void makePrivate(const std::filesystem::path& file);

// Creates `file` empty with mode 0600 when it does not exist, so that SQLite, which gives
// its side files the main file's mode, makes them private too. False when it could not.
bool createPrivateFile(const std::filesystem::path& file);

// Gives the owner back write access to SQLite side files ("-wal", "-shm") of ours that a
// run on a read-only database left read-only while the database itself is writable again:
// SQLite would open such a side file read-only and refuse every later write.
void healSideFiles(const std::filesystem::path& file);

}  // namespace bd
