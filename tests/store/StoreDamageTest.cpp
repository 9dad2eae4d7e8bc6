/*
 * Gives the preference store broken, foreign, newer, locked and unreachable databases and checks
 * how it copes. DamageCase pairs a name with a function that builds a bad file, and one
 * parameterised test expects that file to be renamed aside unchanged while a new empty store takes
 * its place. The other tests cover the numbering of moved files, the WAL, locks and failed writes.
 * Stores are closed before their file is reopened or compared, so the checks see what is on disk.
 */
#include <functional>
#include <string>

#include "tests/store/StoreFixture.h"

namespace bd::test {
namespace {

// A connection of "another process" held open for a whole test.
class OtherConnection {
  public:
    explicit OtherConnection(const std::filesystem::path& path) {
        sqlite3_open(path.c_str(), &db_);
    }
    ~OtherConnection() { sqlite3_close(db_); }
    OtherConnection(const OtherConnection&) = delete;
    OtherConnection& operator=(const OtherConnection&) = delete;
    int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

  private:
    sqlite3* db_ = nullptr;
};

std::string garbage(char seed) {
    std::string bytes;
    // Steps of 7 modulo 256 visit all byte values before repeating, so 8192 bytes are 32 rounds of
    // one pattern. The seed shifts the start ('a' gives 97, 104, 111), so files made from
    // different seeds differ.
    for (int i = 0; i < 8192; ++i) bytes += static_cast<char>(seed + i * 7);
    return bytes;
}

// A good store file, then changed behind the store's back.
std::function<void(const std::filesystem::path&)> storeThen(std::string sql) {
    // sql is captured by value because the returned function runs after storeThen has returned,
    // when the parameter is gone.
    return [sql](const std::filesystem::path& path) {
        writeStore(path);
        execSql(path, sql);
    };
}

// The file the first schema's build wrote (tests/store/data), then changed behind its back.
std::function<void(const std::filesystem::path&)> schemaOneThen(std::string sql) {
    return [sql](const std::filesystem::path& path) {
        // copy_file throws if the target exists, so path must be new. Working on a copy keeps the
        // sample file itself unchanged.
        std::filesystem::copy_file(schemaOneFile(), path);
        execSql(path, sql);
    };
}

bool mentions(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& line : lines)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

struct DamageCase {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    friend void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }
};

class DamagedDatabase : public StoreTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedDatabase, IsMovedAsideUntouchedAndTheStoreStartsEmptyAndWorks) {
    GetParam().make(file());
    // Taken before the store sees the file, as the reference for the byte comparison after the
    // move.
    const std::string original = readBytes(file());
    {
        auto store = open();
        EXPECT_FALSE(store->hasKey("Mode"));
        EXPECT_FALSE(store->hasKey("nameFirst"));
        EXPECT_TRUE(store->isPersistent());
        store->setInt("Mode", 2);
    }
    // Reading a WAL-mode file gives it (empty) side files; they go along with it.
    const auto moved = movedAside();
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved.front(), "prefs.sqlite.corrupt-1");
    for (const auto& name : moved) EXPECT_TRUE(name.starts_with("prefs.sqlite.corrupt-1")) << name;
    EXPECT_EQ(readBytes(folder / "prefs.sqlite.corrupt-1"), original);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_TRUE(mentions(errors(), (folder / "prefs.sqlite.corrupt-1").string())) << errors()[0];

    auto reopened = open();
    EXPECT_EQ(reopened->getInt("Mode"), 2);
    // Still the one error from the first open: the replacement is accepted without another move.
    EXPECT_EQ(errors().size(), 1u);
}

// The cases run from bytes SQLite cannot read as a database to files it reads without complaint
// but whose rows break the store's rules. For example, 1099511627776 is 2 to the 40th: it fits
// SQLite's 64-bit integers but not a 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Store, DamagedDatabase,
    ::testing::Values(
        DamageCase{"GarbageBytes", [](const auto& p) { writeBytes(p, garbage('g')); }},
        DamageCase{"DamagedSchemaPage",
                   [](const auto& p) {
                       writeStore(p);
                       std::string bytes = readBytes(p);
                       // The first 100 bytes are SQLite's file header and stay intact. The schema
                       // page's own content starts right after them, so the file still looks like
                       // a database until its schema is read.
                       for (std::size_t i = 100; i < 600 && i < bytes.size(); ++i) bytes[i] = 'x';
                       writeBytes(p, bytes);
                   }},
        DamageCase{"SomeoneElsesDatabase",
                   [](const auto& p) {
                       execSql(p, "CREATE TABLE prefs(a, b); INSERT INTO prefs VALUES(1, 2);");
                   }},
        DamageCase{"OurHeaderButNoTable",
                   [](const auto& p) {
                       execSql(p,
                               "PRAGMA application_id=1111773254; PRAGMA user_version=1;"
                               "CREATE TABLE t(x);");
                   }},
        DamageCase{"NewerSchemaVersion", storeThen("PRAGMA user_version=3;")},
        // Rows the table's CHECK refuses, put in by a tool that ignored it.
        DamageCase{"RowOfUnknownKind", storeThen("PRAGMA ignore_check_constraints=ON;"
                                                 "INSERT INTO prefs VALUES('odd', 9, 1);")},
        DamageCase{"IntegerWiderThan32Bits",
                   storeThen("PRAGMA ignore_check_constraints=ON;"
                             "INSERT INTO prefs VALUES('wide', 1, 1099511627776);")},
        DamageCase{"TextStoredAsFloat", storeThen("PRAGMA ignore_check_constraints=ON;"
                                                  "INSERT INTO prefs VALUES('f', 2, 'zero');")},
        // Our header and version over a table without the CHECK.
        DamageCase{"CurrentVersionOverAnotherTable",
                   [](const auto& p) {
                       // The table is empty, so a look at its rows finds nothing wrong. What has
                       // to be refused is the table definition itself, under a current version
                       // number.
                       execSql(p,
                               "PRAGMA application_id=1111773254; PRAGMA user_version=2;"
                               "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER "
                               "NOT NULL, value NOT NULL) WITHOUT ROWID;");
                   }},
        // A file of the first schema, which had no CHECK, with rows this build never wrote.
        DamageCase{"FirstSchemaRowOfUnknownKind",
                   schemaOneThen("INSERT INTO prefs VALUES('odd', 9, 1);")},
        DamageCase{"FirstSchemaKeyThatIsNoText",
                   schemaOneThen("INSERT INTO prefs VALUES(x'41', 1, 1);")},
        DamageCase{"FirstSchemaFloatPatternOutOfRange",
                   schemaOneThen("INSERT INTO prefs VALUES('f', 2, -1);")},
        // Rows out of key order, one key twice: only the full integrity check sees it, and
        // a store that took the file would write its sets where no later read finds them.
        DamageCase{"KeysOutOfOrder",
                   [](const auto& p) {
                       // Zode sorts between Mode and nameFirst. Patching Z to M in the raw bytes
                       // turns the stored order Mode, Zode, nameFirst into Mode, Mode, nameFirst,
                       // a duplicate primary key that an INSERT would have refused.
                       storeThen("INSERT INTO prefs VALUES('Zode', 1, 7);")(p);
                       std::string bytes = readBytes(p);
                       for (auto at = bytes.find("Zode"); at != std::string::npos;
                            at = bytes.find("Zode", at))
                           bytes[at] = 'M';
                       writeBytes(p, bytes);
                   }}),
    [](const ::testing::TestParamInfo<DamageCase>& param) {
        return std::string(param.param.name);
    });

TEST_F(StoreTest, ALaterDamageNeverReplacesAnEarlierMovedAsideFile) {
    writeBytes(file(), garbage('a'));
    // The returned store is a temporary destroyed at the end of this statement, which closes the
    // fresh database before the next line overwrites it.
    open();
    writeBytes(file(), garbage('b'));
    open();
    // A name counts as taken when any file of its set exists, a lone WAL included.
    writeBytes(folder / "prefs.sqlite.corrupt-3-wal", "earlier wal");
    writeBytes(file(), garbage('c'));
    open();

    // The third damaged file skips number 3, whose WAL name is taken, and becomes number 4.
    // Landing on 3 would pair it with a WAL that is not its own.
    const std::vector<std::string> expected{"prefs.sqlite.corrupt-1", "prefs.sqlite.corrupt-2",
                                            "prefs.sqlite.corrupt-3-wal", "prefs.sqlite.corrupt-4"};
    ASSERT_EQ(movedAside(), expected);
    EXPECT_EQ(readBytes(folder / "prefs.sqlite.corrupt-1"), garbage('a'));
    EXPECT_EQ(readBytes(folder / "prefs.sqlite.corrupt-2"), garbage('b'));
    EXPECT_EQ(readBytes(folder / "prefs.sqlite.corrupt-3-wal"), "earlier wal");
    EXPECT_EQ(readBytes(folder / "prefs.sqlite.corrupt-4"), garbage('c'));
    EXPECT_EQ(errors().size(), 3u);
}

TEST_F(StoreTest, ADamagedDatabaseTakesItsWalAlongAndTheNewOneDoesNotReplayIt) {
    // A foreign database whose rows are still only in its WAL, as a crash would leave it.
    const auto source = folder / "source" / "other.sqlite";
    std::filesystem::create_directories(source.parent_path());
    {
        OtherConnection other(source);
        ASSERT_EQ(
            other.exec("PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES(42);"),
            SQLITE_OK);
        // Copied while other is still open, since closing the last connection would checkpoint the
        // WAL into the main file and delete it.
        std::filesystem::copy_file(source, file());
        std::filesystem::copy_file(source.string() + "-wal", file().string() + "-wal");
    }
    const std::string wal = readBytes(file().string() + "-wal");
    {
        auto store = open();
        EXPECT_TRUE(store->isPersistent());
        store->setInt("Mode", 1);
    }
    EXPECT_EQ(readBytes(folder / "prefs.sqlite.corrupt-1-wal"), wal);
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("Mode"), 1);
    EXPECT_EQ(errors().size(), 1u);

    // The moved-aside pair still opens as the database it was.
    sqlite3* db = nullptr;
    // SQLite finds a WAL by adding -wal to the database's name, so the 42 can be read back only if
    // both files were renamed to the same stem.
    ASSERT_EQ(sqlite3_open((folder / "prefs.sqlite.corrupt-1").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* row = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT x FROM t", -1, &row, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(row, 0), 42);
    sqlite3_finalize(row);
    sqlite3_close(db);
}

TEST_F(StoreTest, ADatabaseLockedByAnotherProcessIsLeftAloneAndTheRunGoesOnInMemory) {
    writeStore(file());
    {
        OtherConnection other(file());
        // In exclusive locking mode the COMMIT does not give up the file lock, so the connection
        // keeps it until it closes, with no transaction left open.
        ASSERT_EQ(other.exec("PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;"), SQLITE_OK);
        // Declared after other and so destroyed before it: the lock is still held while this store
        // shuts down, and the 2 cannot reach the file.
        auto store = open();
        EXPECT_FALSE(store->isPersistent());
        store->setInt("Mode", 2);
        EXPECT_EQ(store->getInt("Mode"), 2);
        EXPECT_TRUE(movedAside().empty());
        EXPECT_EQ(errors().size(), 1u);
    }
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("Mode"), 1);
    EXPECT_EQ(reopened->getString("nameFirst"), "Ana");
}

TEST_F(StoreTest, AWriteThatFailsIsKeptAndWrittenWithTheNextChange) {
    auto store = open();
    {
        OtherConnection other(file());
        ASSERT_EQ(other.exec("BEGIN IMMEDIATE;"), SQLITE_OK);
        store->setInt("TotalCash", 1000);
        EXPECT_EQ(store->getInt("TotalCash"), 1000);
        ASSERT_EQ(errors().size(), 1u);
        store->setInt("Dimond", 5);
        EXPECT_EQ(errors().size(), 1u) << "one line per stretch of failures";
        other.exec("ROLLBACK;");
    }
    // With the lock gone, this set writes Mode and also the two values kept from the failed
    // writes; the reopened store finds all three.
    store->setInt("Mode", 1);
    EXPECT_TRUE(sink->contains(LogLevel::Info,
                               "Preference store: writing to " + file().string() + " works again"));
    store.reset();
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("TotalCash"), 1000);
    EXPECT_EQ(reopened->getInt("Dimond"), 5);
    EXPECT_EQ(reopened->getInt("Mode"), 1);
}

TEST_F(StoreTest, WithoutAUsableFolderTheStoreWorksInMemoryAndSaysSo) {
    // A regular file where the folder should be: no folder can be created, even as root.
    writeBytes(folder / "blocked", "a file");
    PreferenceStore store(folder / "blocked" / PreferenceStore::databaseFileName, log);
    EXPECT_FALSE(store.isPersistent());
    ASSERT_EQ(errors().size(), 1u);
    store.setInt("Mode", 2);
    store.setString("nameFirst", "Ana");
    EXPECT_EQ(store.getInt("Mode"), 2);
    EXPECT_EQ(store.getString("nameFirst"), "Ana");
    // One error came from opening; the sets and this save together add exactly one more.
    store.save();
    EXPECT_EQ(errors().size(), 2u) << "a save that cannot keep anything is not silent";
    EXPECT_EQ(readBytes(folder / "blocked"), "a file");
}

}  // namespace
}  // namespace bd::test
