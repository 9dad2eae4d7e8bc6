#include "platform/store/PrefDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>

#include "platform/store/PrivateFiles.h"

namespace bd {

namespace {

// Written into the file header so that a file of ours is told apart from any other database.
constexpr long long applicationId = 0x42445046;  // "BDPF"
// 1: the table without constraints; 2: the same columns as a STRICT table whose CHECK
// admits only rows this build writes. A file of version 1 is moved to 2 when it is opened
// for writing, and read as it is otherwise.
constexpr long long schemaVersion = 2;
constexpr long long firstSchemaVersion = 1;

// A row this build could have written, as SQL: one expression serves as the table's CHECK
// and to judge the rows of a version-1 file, which has no such constraint. The kinds are
// those of StoredKind; never renumber them.
#define BD_VALID_ROW                                                                         \
    "((kind = 1 AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)" \
    " OR (kind = 2 AND typeof(value) = 'integer' AND value BETWEEN 0 AND 4294967295)"        \
    " OR (kind = 3 AND typeof(value) = 'text'))"
constexpr const char* createTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL,"
    " value ANY NOT NULL, CHECK " BD_VALID_ROW ") STRICT, WITHOUT ROWID";
constexpr const char* firstInvalidRow =
    "SELECT key FROM prefs WHERE typeof(key) <> 'text' OR typeof(kind) <> 'integer'"
    " OR NOT " BD_VALID_ROW " LIMIT 1";
#undef BD_VALID_ROW
// Long enough to ride out another process's commit, short enough not to stall a frame badly.
constexpr int busyTimeoutMs = 100;
// Writes do not checkpoint on their own (that syncs, a dropped frame); saves do. A run that
// sets this many WAL pages without a save checkpoints on the next write, so the WAL stays
// small, as SQLite's automatic checkpoint would keep it.
constexpr int walPagesBeforeCheckpoint = 1000;
// A WAL grown past this is cut back when it restarts after a checkpoint.
constexpr long long walSizeLimit = 1 << 20;

// "file:" URI of a path, every byte outside the plain set percent-encoded.
std::string fileUri(const std::filesystem::path& file, const char* query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '.' || c == '-' || c == '_';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?" + query;
}

bool hasContent(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    return !ec && size > 0;
}

int walHook(void* self, sqlite3*, const char*, int pages) {
    *static_cast<int*>(self) = pages;
    return SQLITE_OK;
}

// The `kind` column; never renumber, files on players' devices carry these.
enum StoredKind : long long { storedInt = 1, storedFloat = 2, storedString = 3 };

struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

// Result codes that say the file's contents are wrong, as opposed to the file being
// unavailable right now. Every statement run while loading is fixed and valid, so a plain
// SQLITE_ERROR there means the schema in the file is not the one we expect.
bool meansDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
        case SQLITE_ERROR:
        case SQLITE_MISMATCH:
            return true;
        default:
            return false;
    }
}

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

int firstRow(sqlite3* db, const char* sql, Statement& statement) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    statement.reset(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) return SQLITE_OK;
    return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
}

int queryInt(sqlite3* db, const char* sql, long long& out) {
    Statement statement;
    const int rc = firstRow(db, sql, statement);
    if (rc == SQLITE_OK) out = sqlite3_column_int64(statement.get(), 0);
    return rc;
}

int queryText(sqlite3* db, const char* sql, std::string& out) {
    Statement statement;
    const int rc = firstRow(db, sql, statement);
    if (rc == SQLITE_OK) out = columnText(statement.get(), 0);
    return rc;
}

// One row as a value; the row is one this build writes (the table's CHECK, or the check of a
// version-1 file's rows, made sure of that).
PrefValue decodeRow(sqlite3_stmt* row) {
    const sqlite3_int64 number = sqlite3_column_int64(row, 2);
    switch (sqlite3_column_int64(row, 1)) {
        case storedInt:
            return static_cast<std::int32_t>(number);
        case storedFloat:
            return FloatBits{static_cast<std::uint32_t>(number)};
        default:
            return columnText(row, 2);
    }
}

}  // namespace

PrefDatabase::~PrefDatabase() {
    close();
}

PrefDatabaseOpen PrefDatabase::open(const std::filesystem::path& file, PrefMap& values) {
    close();
    folder_ = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    folderSynced_ = false;
    std::error_code ec;
    const bool existed = std::filesystem::exists(file, ec);
    // A file we may not write is only read, and without creating side files beside it: SQLite
    // would give them the file's read-only mode and break every later run that may write.
    if (existed && ::access(file.c_str(), W_OK) != 0) {
        PrefDatabaseOpen result = readOnly(file, values);
        if (result.status == PrefDatabaseStatus::Ready)
            result = {PrefDatabaseStatus::Unusable, "the file is read-only"};
        return result;
    }
    healSideFiles(file);
    for (const char* suffix : {"", "-wal", "-shm"}) makePrivate(file.string() + suffix);
    if (!existed) createPrivateFile(file);

    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        PrefDatabaseOpen result{
            PrefDatabaseStatus::Unusable,
            std::string("opening: ") + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc))};
        // A file that exists but cannot even be opened counts as unreadable; a missing one
        // that cannot be created says only that the folder is not writable.
        if (std::filesystem::exists(file, ec)) result.status = PrefDatabaseStatus::Damaged;
        closeUntouched();
        return result;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, busyTimeoutMs);

    PrefMap loaded;
    bool fresh = false;
    PrefDatabaseOpen result = readAll(loaded, fresh);
    if (result.status != PrefDatabaseStatus::Ready) {
        closeUntouched();
        // Some troubles (a folder where SQLite cannot build its WAL index) still let the file
        // be read as it stands: its values serve the run, which then keeps them in memory.
        if (result.status == PrefDatabaseStatus::Unusable &&
            readOnly(file, values).status == PrefDatabaseStatus::Ready)
            result.reason += "; its values are read, changes are not kept";
        return result;
    }
    values = std::move(loaded);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        closeUntouched();
        return {PrefDatabaseStatus::Unusable, "the file is read-only"};
    }
    result = prepareForWrites(fresh);
    if (result.status != PrefDatabaseStatus::Ready) closeUntouched();
    return result;
}

PrefDatabaseOpen PrefDatabase::readOnly(const std::filesystem::path& file, PrefMap& values) {
    // Without a WAL the main file holds everything, and an immutable open reads it without
    // locks or side files; a WAL with pages in it must be read through SQLite's index.
    const bool wal = hasContent(file.string() + "-wal");
    const std::string uri = fileUri(file, wal ? "mode=ro" : "immutable=1");
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(uri.c_str(), &db_, flags, nullptr);
    PrefDatabaseOpen result;
    if (rc != SQLITE_OK) {
        result = failure(rc, "opening read-only");
    } else {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, busyTimeoutMs);
        PrefMap loaded;
        bool fresh = false;
        result = readAll(loaded, fresh);
        if (result.status == PrefDatabaseStatus::Ready) values = std::move(loaded);
    }
    closeUntouched();
    return result;
}

PrefDatabaseOpen PrefDatabase::readAll(PrefMap& values, bool& fresh) {
    std::string check;
    // The full check, not quick_check: only it sees rows out of key order, and a file with
    // those takes sets where no later read finds them. The file is a few pages; it is cheap.
    if (const int rc = queryText(db_, "PRAGMA integrity_check", check); rc != SQLITE_OK)
        return failure(rc, "checking the file");
    if (check != "ok") return {PrefDatabaseStatus::Damaged, "integrity check failed: " + check};

    long long appId = 0;
    long long version = 0;
    long long objects = 0;
    if (const int rc = queryInt(db_, "PRAGMA application_id", appId); rc != SQLITE_OK)
        return failure(rc, "reading the header");
    if (const int rc = queryInt(db_, "PRAGMA user_version", version); rc != SQLITE_OK)
        return failure(rc, "reading the header");
    if (const int rc = queryInt(db_, "SELECT count(*) FROM sqlite_master", objects);
        rc != SQLITE_OK)
        return failure(rc, "reading the schema");
    fresh = appId == 0 && version == 0 && objects == 0;
    if (fresh) return {};
    if (appId != applicationId) return {PrefDatabaseStatus::Damaged, "not a preference database"};
    if (version != schemaVersion && version != firstSchemaVersion)
        return {PrefDatabaseStatus::Damaged, "preference schema version " +
                                                 std::to_string(version) + ", this build reads " +
                                                 std::to_string(schemaVersion)};
    storedVersion_ = version;
    if (version == schemaVersion) {
        // Our header and version over another table would bypass the CHECK.
        std::string table;
        const int rc = queryText(
            db_, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", table);
        if (rc != SQLITE_OK && !meansDamage(rc)) return failure(rc, "reading the schema");
        if (rc != SQLITE_OK || table != createTable)
            return {PrefDatabaseStatus::Damaged, "the prefs table is not this build's"};
    }
    // Rows that slipped past the CHECK (a tool that ignored it) or a version-1 file's rows.
    {
        sqlite3_stmt* raw = nullptr;
        int rc = sqlite3_prepare_v2(db_, firstInvalidRow, -1, &raw, nullptr);
        Statement bad(raw);
        if (rc != SQLITE_OK) return failure(rc, "reading the rows");
        rc = sqlite3_step(raw);
        if (rc == SQLITE_ROW)
            return {PrefDatabaseStatus::Damaged,
                    "row of key \"" + columnText(raw, 0) + "\" does not fit the schema"};
        if (rc != SQLITE_DONE) return failure(rc, "reading the rows");
    }

    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, kind, value FROM prefs", -1, &raw, nullptr);
    Statement rows(raw);
    if (rc != SQLITE_OK) return failure(rc, "reading the rows");
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW)
        values.insert_or_assign(columnText(rows.get(), 0), decodeRow(rows.get()));
    if (rc != SQLITE_DONE) return failure(rc, "reading the rows");
    return {};
}

PrefDatabaseOpen PrefDatabase::prepareForWrites(bool fresh) {
    std::string mode;
    if (const int rc = queryText(db_, "PRAGMA journal_mode=WAL", mode); rc != SQLITE_OK)
        return failure(rc, "switching to WAL mode");
    // In WAL mode a write needs no sync to outlive a kill of the app (the page is in the
    // file once write() returns), so writes never sync: not even the WAL header when the
    // WAL restarts after a save, which would cost a disk round trip on the next set. Saves
    // sync (see makeDurable). Without WAL (a file system lacking shared memory) every commit
    // is synced instead, which is slower but keeps the same promises.
    wal_ = mode == "wal";
    const char* sync = wal_ ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=FULL";
    if (const int rc = exec(sync); rc != SQLITE_OK) return failure(rc, "setting synchronous");
    if (wal_) {
        // SQLite's automatic checkpoint would run with this connection's sync setting, and a
        // checkpoint must sync; ours do.
        if (const int rc = exec("PRAGMA wal_autocheckpoint=0"); rc != SQLITE_OK)
            return failure(rc, "setting the checkpoints");
        const std::string limit = "PRAGMA journal_size_limit=" + std::to_string(walSizeLimit);
        if (const int rc = exec(limit.c_str()); rc != SQLITE_OK)
            return failure(rc, "setting the WAL size");
        walPages_ = 0;
        sqlite3_wal_hook(db_, walHook, &walPages_);
    }
    if (fresh) {
        const std::string schema = std::string("BEGIN;") + createTable +
                                   ";PRAGMA application_id=" + std::to_string(applicationId) +
                                   ";PRAGMA user_version=" + std::to_string(schemaVersion) +
                                   ";COMMIT;";
        if (const int rc = exec(schema.c_str()); rc != SQLITE_OK) {
            exec("ROLLBACK");
            return failure(rc, "creating the schema");
        }
    } else if (storedVersion_ == firstSchemaVersion) {
        // The rows were judged valid on reading, so the copy under the CHECK cannot fail on
        // them; the whole move is one transaction, so a failure leaves version 1 as it was.
        const std::string move = std::string("BEGIN;") + "ALTER TABLE prefs RENAME TO prefs_1;" +
                                 createTable +
                                 ";INSERT INTO prefs(key, kind, value)"
                                 " SELECT key, kind, value FROM prefs_1;"
                                 "DROP TABLE prefs_1;PRAGMA user_version=" +
                                 std::to_string(schemaVersion) + ";COMMIT;";
        if (const int rc = exec(move.c_str()); rc != SQLITE_OK) {
            exec("ROLLBACK");
            return failure(rc, "moving the file to this build's schema");
        }
    }
    const char* upsert =
        "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"
        " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
    if (const int rc =
            sqlite3_prepare_v3(db_, upsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
        rc != SQLITE_OK)
        return failure(rc, "preparing writes");
    return {};
}

bool PrefDatabase::write(const std::string& key, const PrefValue& value, std::string& error) {
    if (!upsert_) {
        error = "database not open";
        return false;
    }
    sqlite3_stmt* s = upsert_;
    // The texts are bound without copying: they outlive the step, and the bindings are
    // cleared before returning.
    sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    switch (kindOf(value)) {
        case PrefKind::Int:
            sqlite3_bind_int64(s, 2, storedInt);
            sqlite3_bind_int64(s, 3, std::get<std::int32_t>(value));
            break;
        case PrefKind::Float:
            sqlite3_bind_int64(s, 2, storedFloat);
            sqlite3_bind_int64(s, 3, std::get<FloatBits>(value).bits);
            break;
        case PrefKind::String: {
            const std::string& text = std::get<std::string>(value);
            sqlite3_bind_int64(s, 2, storedString);
            sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
            break;
        }
    }
    const int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_DONE) return false;
    // A long stretch without a save: fold the WAL back into the file now and then. A failure
    // here loses nothing (the pages stay in the WAL), so the write still counts.
    if (walPages_ >= walPagesBeforeCheckpoint) {
        std::string ignored;
        checkpoint(ignored);
    }
    return true;
}

bool PrefDatabase::checkpoint(std::string& error) {
    // The checkpoint syncs the WAL before it copies pages into the main file and the main file
    // after, so a power loss at any point leaves a consistent file holding every value
    // written before it began.
    if (wal_) exec("PRAGMA synchronous=NORMAL");
    Statement result;
    const int rc = firstRow(db_, "PRAGMA wal_checkpoint(PASSIVE)", result);
    bool done = rc == SQLITE_OK;
    if (!done) {
        error = std::string("checkpoint failed: ") + sqlite3_errmsg(db_);
    } else if (sqlite3_column_int(result.get(), 1) != sqlite3_column_int(result.get(), 2)) {
        error = "checkpoint blocked by another connection to the file";
        done = false;
    }
    result.reset();
    if (wal_) exec("PRAGMA synchronous=OFF");
    if (done) walPages_ = 0;
    return done;
}

bool PrefDatabase::remove(const std::string& key, std::string& error) {
    if (!upsert_) {
        error = "database not open";
        return false;
    }
    // Deletes are rare (a tool's, not the game's frame), so the statement is not kept.
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &raw, nullptr);
    Statement statement(raw);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text64(raw, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        rc = sqlite3_step(raw);
    }
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
    return rc == SQLITE_DONE;
}

bool PrefDatabase::makeDurable(std::string& error) {
    if (!upsert_) {
        error = "database not open";
        return false;
    }
    if (!checkpoint(error)) return false;
    // SQLite syncs the folder when it creates the WAL, but not when it creates the main file.
    if (!folderSynced_) {
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::fsync(fd) != 0) {
            error = "cannot sync the folder " + folder_.string() + ": " + std::strerror(errno);
            if (fd >= 0) ::close(fd);
            return false;
        }
        ::close(fd);
        folderSynced_ = true;
    }
    return true;
}

void PrefDatabase::close() {
    // The last connection's close checkpoints, which must sync like any other.
    if (upsert_ && wal_) exec("PRAGMA synchronous=NORMAL");
    wal_ = false;
    if (upsert_) sqlite3_finalize(upsert_);
    upsert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void PrefDatabase::closeUntouched() {
    // Closing the last connection normally checkpoints the WAL into the main file; a file we
    // give up on must keep its bytes exactly, WAL included.
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();
}

PrefDatabaseOpen PrefDatabase::failure(int rc, const std::string& what) const {
    const auto status =
        meansDamage(rc) ? PrefDatabaseStatus::Damaged : PrefDatabaseStatus::Unusable;
    return {status, what + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc))};
}

int PrefDatabase::exec(const char* sql) {
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

}  // namespace bd
