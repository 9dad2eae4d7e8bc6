#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/store/PrefChange.h"
#include "platform/store/PrefDatabase.h"
#include "platform/store/PrefValue.h"

namespace bd {

// The persistent key-value store of the game: 32-bit integers, 32-bit floats and strings
// under case-sensitive keys. Reads come from memory; every set is also written through to
// SQLite at once, so it outlives a crash of the app, and save() makes everything durable
// against a power loss as well. A database that cannot be read is moved aside and kept, and
// the store starts empty; when no database can be used at all it keeps working in memory.
// Main thread only.
class PreferenceStore {
  public:
    static constexpr std::string_view databaseFileName = "prefs.sqlite";

    // $XDG_DATA_HOME/busdrive, else $HOME/.local/share/busdrive.
    static std::filesystem::path defaultDataFolder();
    static std::filesystem::path defaultDatabaseFile() {
        return defaultDataFolder() / databaseFileName;
    }

    // Opens or creates the database, creating its folders; problems go to the log.
    PreferenceStore(std::filesystem::path databaseFile, Log& log);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // A key stored with another kind reads as absent: the default comes back.
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0) const;
    std::string getString(const std::string& key, std::string def = "") const;
    bool hasKey(const std::string& key) const;
    // The stored value with its kind, or null when the key is absent; for tools that show
    // the store (the scenario runner), not for the game, which reads with defaults.
    const PrefValue* value(const std::string& key) const;
    // Every stored value, for tools that copy the store (a recording's starting state).
    const PrefMap& values() const { return values_; }

    // A set replaces both kind and value of the key.
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, std::string value);
    // Removes the key (nothing happens to an absent one), in memory and on the database.
    void deleteKey(const std::string& key);

    // A durable point: everything set so far outlives a power loss once this returns.
    void save();

    // False when the values live in memory only and are lost at the end of the run.
    bool isPersistent() const { return db_.isOpen(); }
    // Why changes are not reaching the file right now (no usable database, or writes
    // failing), for the player to see; empty while every change is kept.
    const std::string& writeProblem() const { return writeProblem_; }
    const std::filesystem::path& databaseFile() const { return file_; }

    // Sees every set and save, after it took effect. One observer; empty to remove it.
    void setObserver(std::function<void(const PrefChange&)> observer) {
        observer_ = std::move(observer);
    }

  private:
    template <class T>
    const T* find(const std::string& key) const;
    void set(const std::string& key, PrefValue value);
    void openDatabase();
    bool lockFolder(const std::filesystem::path& folder);
    void logInMemoryOnly(const std::string& why);
    bool writeUnwritten(std::string& error);
    void notify(PrefChangeKind kind, const std::string& key, std::string value) const;

    std::filesystem::path file_;
    Log& log_;
    PrefMap values_;
    PrefDatabase db_;
    // Keys whose latest value failed to reach the database; retried on every later write.
    std::set<std::string> unwritten_;
    std::function<void(const PrefChange&)> observer_;
    std::string writeProblem_;
    int folderLock_ = -1;  // held for the store's life: one copy of the game per folder
};

}  // namespace bd
