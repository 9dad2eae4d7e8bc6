#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>

#include "platform/store/PrefValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bd {

using PrefMap = std::unordered_map<std::string, PrefValue>;

enum class PrefDatabaseStatus {
    // Loaded and kept open for writes.
    Ready,
    // Not a readable preference database (garbage, corrupt pages, someone else's schema, a
    // newer schema, rows that do not fit): it should be moved aside and kept.
    Damaged,
    // Could not be used for a reason that says nothing about its contents (locked by another
    // process, read-only, I/O error, folder not writable): it must be left exactly as it is.
    Unusable,
};

struct PrefDatabaseOpen {
    PrefDatabaseStatus status = PrefDatabaseStatus::Ready;
    std::string reason;  // why, when not Ready
};

// The SQLite file behind the preference store: one table of (key, kind, value) rows, in WAL
// mode; writes never sync, checkpoints do. Nothing is written to a file until it is known to be ours,
// and a file that is given up on is closed without a checkpoint, so it stays as found.
class PrefDatabase {
  public:
    PrefDatabase() = default;
    ~PrefDatabase();
    PrefDatabase(const PrefDatabase&) = delete;
    PrefDatabase& operator=(const PrefDatabase&) = delete;

    // Reads every stored value of `file` (created when absent) into `values`. Values are
    // filled only when the whole file was read; the file stays open only when Ready.
    PrefDatabaseOpen open(const std::filesystem::path& file, PrefMap& values);
    bool isOpen() const { return upsert_ != nullptr; }
    // Reads the file without writing anything in or beside it, and closes it again.
    PrefDatabaseOpen readOnly(const std::filesystem::path& file, PrefMap& values);

    // One autocommit upsert. Once it returns true the row is in the WAL file, which is enough
    // to outlive a crash or kill of the app (not a power loss).
    bool write(const std::string& key, const PrefValue& value, std::string& error);
    // One autocommit delete of the key's row, as lasting as a write.
    bool remove(const std::string& key, std::string& error);

    // Checkpoints the WAL into the main file (synced before and after) and syncs the folder
    // once per run, so everything written so far outlives a power loss.
    bool makeDurable(std::string& error);

    void close();

  private:
    PrefDatabaseOpen readAll(PrefMap& values, bool& fresh);
    bool checkpoint(std::string& error);
    PrefDatabaseOpen prepareForWrites(bool fresh);
    PrefDatabaseOpen failure(int rc, const std::string& what) const;
    int exec(const char* sql);
    void closeUntouched();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::filesystem::path folder_;
    bool folderSynced_ = false;
    bool wal_ = false;
    int walPages_ = 0;
    long long storedVersion_ = 0;  // the schema version of the file as it was read  // pages in the WAL after the last commit (SQLite's WAL hook)
};

}  // namespace bd
