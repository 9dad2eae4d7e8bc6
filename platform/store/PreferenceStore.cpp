/*
 * Keeps every preference in a map in memory and copies each change to a SQLite database as it is
 * made. The constructor settles once where the values live: it creates the folder, takes a lock on
 * it, then loads the database, and each failure on that way ends with a store that works from
 * memory. Getters read only the map. Setters all pass through one function that changes the map,
 * writes the key, retries keys whose earlier write failed and then tells the observer. Saving
 * writes the keys still waiting before it asks the database for durability.
 */
#include "platform/store/PreferenceStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "platform/store/MoveAside.h"
#include "platform/store/PrivateFiles.h"

namespace bd {

// setInt() casts int to int32_t and getInt() returns the stored value as int; with equal sizes
// neither direction can lose bits.
static_assert(sizeof(int) == sizeof(std::int32_t), "preference integers are 32-bit");

namespace {

constexpr const char* prefix = "Preference store: ";

PrefChangeKind changeKind(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int:
            return PrefChangeKind::Int;
        case PrefKind::Float:
            return PrefChangeKind::Float;
        case PrefKind::String:
            return PrefChangeKind::String;
    }
    // Reached only by a value outside the enumerators; the switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return PrefChangeKind::String;
}

// A set but empty HOME counts as unset, and the user's entry in the password database is asked
// next. The result is an empty path when neither names a folder.
std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir)
        return user->pw_dir;
    return {};
}

}  // namespace

std::filesystem::path PreferenceStore::defaultDataFolder() {
    // The XDG rules say a relative value is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "busdrive";
    return homeFolder() / ".local" / "share" / "busdrive";
}

PreferenceStore::PreferenceStore(std::filesystem::path databaseFile, Log& log)
    : file_(std::move(databaseFile)), log_(log) {
    openDatabase();
}

// The database is closed before the lock goes, so another copy that gets the lock never finds this
// one still writing.
PreferenceStore::~PreferenceStore() {
    db_.close();
    if (folderLock_ >= 0) ::close(folderLock_);
}

bool PreferenceStore::lockFolder(const std::filesystem::path& folder) {
    // The lock belongs to this open descriptor, so the kernel drops it when the process ends, even
    // by a crash, and no stale lock stays behind. O_CLOEXEC keeps a program started from here from
    // holding on to it.
    folderLock_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened for the lock is not a second copy's doing; SQLite's own
    // locks still keep the file whole.
    if (folderLock_ < 0) return true;
    // LOCK_NB makes a taken lock fail at once instead of stopping the start until the other copy
    // closes.
    if (::flock(folderLock_, LOCK_EX | LOCK_NB) == 0) return true;
    ::close(folderLock_);
    // The destructor closes any descriptor that is not negative; a stale number here could by then
    // belong to another file.
    folderLock_ = -1;
    return false;
}

void PreferenceStore::openDatabase() {
    const std::string name = file_.string();
    // A bare file name such as "prefs.sqlite" has an empty parent path, which can be neither
    // created nor opened; "." names the same folder.
    const auto folder =
        file_.parent_path().empty() ? std::filesystem::path(".") : file_.parent_path();
    std::error_code ec;
    createPrivateFolders(folder, ec);
    if (ec) {
        logInMemoryOnly("cannot create the folder " + folder.string() + " (" + ec.message() + ")");
        return;
    }
    // One copy of the game writes a folder at a time: two copies writing through, each from
    // its own copy in memory, would mix their states key by key (the cash of one with the
    // purchases of the other). A second copy reads the saved values and keeps its own
    // changes in memory.
    if (!lockFolder(folder)) {
        db_.readOnly(file_, values_);
        logInMemoryOnly("another copy of the game is using " + folder.string() +
                        "; this one starts from its saved values");
        return;
    }
    const PrefDatabaseOpen opened = db_.open(file_, values_);
    if (opened.status == PrefDatabaseStatus::Ready) return;
    // An unusable database stays in place. Only the remaining status, an unreadable one, goes on
    // to be moved aside below.
    if (opened.status == PrefDatabaseStatus::Unusable) {
        logInMemoryOnly("cannot use " + name + " (" + opened.reason + "); it is left as it is");
        return;
    }
    // Nothing a failed load may have put in the map is kept, so the store starts empty whichever
    // way the steps below end.
    values_.clear();
    const std::string unreadable = "cannot read " + name + " (" + opened.reason + ")";
    const MoveAsideResult moved = moveDatabaseAside(file_);
    if (!moved.moved) {
        logInMemoryOnly(unreadable + " and cannot move it aside (" + moved.error +
                        "); it is left as it is");
        return;
    }
    const std::string movedTo = "; moved it to " + moved.movedTo.string();
    // SQLite finds side files by the database's name, so a new database here would be paired with
    // the old one's leftovers. None is created in that case.
    if (!moved.error.empty()) {
        logInMemoryOnly(unreadable + movedTo + " but its side files stayed behind (" + moved.error +
                        ")");
        return;
    }
    log_.error(prefix + unreadable + movedTo + " and started with no saved preferences");
    const PrefDatabaseOpen fresh = db_.open(file_, values_);
    if (fresh.status != PrefDatabaseStatus::Ready) {
        values_.clear();
        logInMemoryOnly("cannot create a new database at " + name + " (" + fresh.reason + ")");
    }
}

// The text is logged once and also kept, so that writeProblem() can show it later in the run.
void PreferenceStore::logInMemoryOnly(const std::string& why) {
    writeProblem_ = prefix + why + "; preferences are kept in memory only for this run";
    log_.error(writeProblem_);
}

template <class T>
const T* PreferenceStore::find(const std::string& key) const {
    // get_if gives null for another alternative, so an absent key and one of another kind look the
    // same to the getters. T has to be one of PrefValue's alternatives.
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int PreferenceStore::getInt(const std::string& key, int def) const {
    const auto* value = find<std::int32_t>(key);
    return value ? *value : def;
}

float PreferenceStore::getFloat(const std::string& key, float def) const {
    const auto* value = find<FloatBits>(key);
    return value ? floatFromBits(*value) : def;
}

std::string PreferenceStore::getString(const std::string& key, std::string def) const {
    const auto* value = find<std::string>(key);
    return value ? *value : def;
}

bool PreferenceStore::hasKey(const std::string& key) const {
    return values_.contains(key);
}

const PrefValue* PreferenceStore::value(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void PreferenceStore::setInt(const std::string& key, int value) {
    set(key, static_cast<std::int32_t>(value));
}

void PreferenceStore::setFloat(const std::string& key, float value) {
    set(key, floatBits(value));
}

void PreferenceStore::setString(const std::string& key, std::string value) {
    set(key, std::move(value));
}

// Memory is changed first, so a value whose write fails is still the one read back.
void PreferenceStore::set(const std::string& key, PrefValue value) {
    const auto [it, inserted] = values_.insert_or_assign(key, std::move(value));
    const PrefValue& stored = it->second;
    if (db_.isOpen()) {
        // Taken before unwritten_ changes below, as it tells a first failure from a continuing
        // one.
        const bool wasFailing = !unwritten_.empty();
        std::string error;
        bool written = db_.write(key, stored, error);
        if (written)
            unwritten_.erase(key);
        else
            unwritten_.insert(key);
        // A success here is a sign that writes work again, so the waiting keys are tried too. If A
        // failed earlier and B is written now but A fails again, written turns false and the store
        // still counts as failing, with no new log line.
        if (written) written = writeUnwritten(error);
        // One line when writes start failing and one when they recover, not one per set.
        if (!written && !wasFailing) {
            writeProblem_ = prefix + ("cannot write to " + file_.string() + " (" + error +
                                      "); the values stay in memory and are written again "
                                      "with the next change");
            log_.error(writeProblem_);
        }
        if (written && wasFailing) {
            writeProblem_.clear();
            log_.info(prefix + ("writing to " + file_.string() + " works again"));
        }
    }
    // The text is built before the observer runs, so an observer that sets or deletes this key
    // cannot disturb it.
    notify(changeKind(kindOf(stored)), key, prefValueText(stored));
}

void PreferenceStore::deleteKey(const std::string& key) {
    if (values_.erase(key) == 0) return;
    // Every key in unwritten_ must also be in values_: writeUnwritten() looks it up with at(),
    // which throws for a missing key.
    unwritten_.erase(key);
    std::string error;
    if (db_.isOpen() && !db_.remove(key, error)) {
        log_.error(prefix + ("cannot delete " + key + " from " + file_.string() + " (" + error +
                             "); it is gone for this run only"));
    }
    notify(PrefChangeKind::Delete, key, "");
}

// Stops at the first failure and leaves that key and those after it waiting; `error` then tells
// why. A key leaves the set only once it is written.
bool PreferenceStore::writeUnwritten(std::string& error) {
    while (!unwritten_.empty()) {
        const auto key = unwritten_.begin();
        if (!db_.write(*key, values_.at(*key), error)) return false;
        unwritten_.erase(key);
    }
    return true;
}

void PreferenceStore::save() {
    if (!db_.isOpen()) {
        log_.error(std::string(prefix) +
                   "cannot save: no database is in use, the preferences of this run are lost "
                   "when the app closes");
    } else {
        std::string error;
        // The waiting values go first, and makeDurable() is not called when one of them fails, as
        // the durable point would lack it.
        if (!writeUnwritten(error) || !db_.makeDurable(error))
            log_.error(prefix + ("saving " + file_.string() + " failed (" + error + ")"));
    }
    // Sent after a failed save as well; the observer learns that a save was asked for, not that it
    // worked.
    notify(PrefChangeKind::Save, {}, {});
}

void PreferenceStore::notify(PrefChangeKind kind, const std::string& key, std::string value) const {
    if (!observer_) return;
    // A copy, so that an observer may replace or remove itself while being called.
    const auto observer = observer_;
    observer(PrefChange{kind, key, std::move(value)});
}

}  // namespace bd
