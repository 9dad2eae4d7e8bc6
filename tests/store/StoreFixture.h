#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

namespace bd::test {

// A fresh folder per test under the test temp dir, removed afterwards, and a log that keeps
// every line.
class StoreTest : public ::testing::Test {
  protected:
    StoreTest() {
        static std::atomic<int> counter{0};
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("busdrive-store-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        log.addSink(sink);
    }
    ~StoreTest() override {
        std::error_code ec;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(folder, ec);
    }

    std::filesystem::path file() const { return folder / PreferenceStore::databaseFileName; }
    std::unique_ptr<PreferenceStore> open() {
        return std::make_unique<PreferenceStore>(file(), log);
    }

    std::vector<std::string> errors() const {
        std::vector<std::string> texts;
        for (const auto& line : sink->lines())
            if (line.level == LogLevel::Error) texts.push_back(line.text);
        return texts;
    }

    // Names in the folder that start with the database's moved-aside prefix.
    std::vector<std::string> movedAside() const {
        std::vector<std::string> names;
        const std::string stem = std::string(PreferenceStore::databaseFileName) + ".corrupt-";
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const auto name = entry.path().filename().string();
            if (name.starts_with(stem)) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path folder;
    Log log;
    std::shared_ptr<CapturingLogSink> sink = std::make_shared<CapturingLogSink>();
};

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A store file with Mode 1 and a name, written the way the game does.
inline void writeStore(const std::filesystem::path& path) {
    Log quiet;
    PreferenceStore store(path, quiet);
    store.setInt("Mode", 1);
    store.setString("nameFirst", "Ana");
}

// A file written by the build of the first schema (version 1, no constraints): an int at
// both ends of 32 bits, floats 0.3, -0 and a signalling NaN, strings with a NUL and a byte
// that is no UTF-8, digits, and the empty key.
inline std::filesystem::path schemaOneFile() {
    return std::filesystem::path(BUSDRIVE_SOURCE_DIR) / "tests/store/data/prefs-schema1.sqlite";
}

// Runs SQL on a database file behind the store's back, to build files the store must cope with.
inline void execSql(const std::filesystem::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
}

}  // namespace bd::test
