// Files and folders the player can only read, a full disk, a held lock, two copies of the
// game on one folder, and who else may read the saved data.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "tests/store/StoreFixture.h"

namespace bd::test {
namespace {

// Serves as both the user id and the group id.
constexpr uid_t kNobody = 65534;

// File modes mean nothing to root, so a test of them runs in a child process as an ordinary
// user (nobody, when the tests run as root) that owns the test's folder. The child's
// findings come back as text; an empty text is a pass.
std::string asPlayer(const std::filesystem::path& folder, const std::function<std::string()>& run) {
    // The run works on the child's copy of memory: changes to captured variables and failed
    // EXPECTs would be lost to the parent. Only files and the returned text get across, so
    // findings must be part of that text.
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        ::close(fds[0]);
        std::string result;
        if (::geteuid() == 0) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
                if (::chown(entry.path().c_str(), kNobody, kNobody) != 0) result = "chown failed";
            // The group is changed before the user, because a process that has given up root may
            // no longer change its group.
            if (::chown(folder.c_str(), kNobody, kNobody) != 0 || ::setgid(kNobody) != 0 ||
                ::setuid(kNobody) != 0)
                result = "cannot become an ordinary user";
        }
        // Without the change of user the run would still be root, for whom file modes do not
        // count, so it is left out and the reason is reported.
        if (result.empty()) result = run();
        // The child leaves through _exit, so it neither runs the exit handlers nor flushes the
        // output buffers it inherited from the test program.
        if (::write(fds[1], result.data(), result.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(fds[1]);
    // Reads to the end before waiting: a child with more text than the pipe holds would block
    // while the parent waited for it. The end is seen only because the parent has closed its own
    // write end.
    std::string out;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that crashed before writing leaves an empty text, which would otherwise count as a
    // pass.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " (the child did not finish)";
    return out;
}

// Gives an empty text when the check holds, so joined results stay empty only if every one of them
// held.
std::string check(bool ok, const std::string& what) {
    return ok ? "" : what + "; ";
}

unsigned modeOf(const std::filesystem::path& path) {
    // A path that cannot be read gives 0, so a missing file fails a comparison with 0600.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

bool writableSideFiles(const std::filesystem::path& file) {
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string side = file.string() + suffix;
        // A side file that does not exist is no failure. The mode is looked at, not tried out by
        // writing.
        if (std::filesystem::exists(side) && (modeOf(side) & S_IWUSR) == 0) return false;
    }
    return true;
}

// A read of a read-only WAL database as SQLite does it when asked plainly, which leaves its
// side files behind with the database's read-only mode.
void readPlainly(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    // Asks for writing, but SQLite falls back to reading only when the file is write-protected.
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr);
    // Must be set before the close, which would otherwise try to move the WAL into the database
    // and remove the side files.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
}

struct ReadOnlyRun {
    const char* name;
    // A run on the read-only file: through the store, or a plain SQLite read.
    bool throughTheStore;
    // Lets GoogleTest print the name of a failing parameter instead of its raw bytes.
    friend void PrintTo(const ReadOnlyRun& c, std::ostream* out) { *out << c.name; }
};

class AfterAReadOnlyRun : public StoreTest, public ::testing::WithParamInterface<ReadOnlyRun> {};

TEST_P(AfterAReadOnlyRun, TheFileGaveItsValuesAndLaterRunsWriteNormally) {
    const auto path = file();
    const bool throughTheStore = GetParam().throughTheStore;
    const std::string found = asPlayer(folder, [&] {
        // Written inside the child, so the database belongs to the ordinary user whose access is
        // tested.
        writeStore(path);
        std::filesystem::permissions(path, std::filesystem::perms::owner_read);
        std::string r;
        if (throughTheStore) {
            Log quiet;
            PreferenceStore store(path, quiet);
            r += check(store.getInt("Mode") == 1 && store.getString("nameFirst") == "Ana",
                       "the read-only file gave no values");
            r += check(!store.isPersistent(), "a read-only file counted as writable");
            r += check(!store.writeProblem().empty(), "no word that changes are not kept");
            // This 2 must stay in memory: the next run expects to find 1 in the file.
            store.setInt("Mode", 2);
            r += check(store.getInt("Mode") == 2, "a set in memory did not read back");
        } else {
            readPlainly(path);
        }
        std::filesystem::permissions(
            path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        {
            // Has its own scope so that this store is closed, and its hold on the folder released,
            // before the last one opens.
            Log quiet;
            PreferenceStore store(path, quiet);
            r += check(store.getInt("Mode") == 1, "the file changed while read-only");
            store.setInt("Mode", 3);
            r += check(store.writeProblem().empty(),
                       "a writable file reports a problem: " + store.writeProblem());
        }
        Log quiet;
        PreferenceStore reopened(path, quiet);
        r += check(reopened.getInt("Mode") == 3, "the later run's write was lost");
        // Checked while the store is still open, since closing the last connection can remove the
        // side files.
        r += check(writableSideFiles(path), "side files stayed read-only");
        return r;
    });
    EXPECT_EQ(found, "");
}

INSTANTIATE_TEST_SUITE_P(Store, AfterAReadOnlyRun,
                         ::testing::Values(ReadOnlyRun{"OfTheStore", true},
                                           ReadOnlyRun{"OfAPlainRead", false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(StoreTest, AReadOnlyFileOfTheFirstSchemaIsReadAsItIs) {
    // Copied before the child starts, so that asPlayer hands this file over to the ordinary user
    // too.
    std::filesystem::copy_file(schemaOneFile(), file());
    const auto path = file();
    const std::string before = readBytes(path);
    const std::string found = asPlayer(folder, [&] {
        std::filesystem::permissions(path, std::filesystem::perms::owner_read);
        Log quiet;
        PreferenceStore store(path, quiet);
        // The length of 5 is given because the text contains a NUL: A, n, NUL, a and the byte
        // 0xff. Without it the string would end after "An".
        return check(store.getInt("TotalCash") == 2147483647 &&
                         store.getString("nameFirst") == std::string("An\0a\xff", 5),
                     "no values from a read-only file of the first schema");
    });
    EXPECT_EQ(found, "");
    EXPECT_EQ(readBytes(path), before) << "a file that may not be written is not moved on";
}

TEST_F(StoreTest, AValidFileInAReadOnlyFolderStillGivesItsValues) {
    const auto path = file();
    const auto dir = folder;
    const std::string found = asPlayer(folder, [&] {
        writeStore(path);
        // Execute permission still lets files be opened by name, but without write permission no
        // side file can be created next to the database.
        std::filesystem::permissions(
            dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        std::string r;
        {
            Log quiet;
            PreferenceStore store(path, quiet);
            r += check(store.getInt("Mode") == 1 && store.getString("nameFirst") == "Ana",
                       "no values from a readable file");
            r += check(!store.isPersistent() && !store.writeProblem().empty(),
                       "a read-only folder did not say that nothing is kept");
        }
        // Write permission is given back so that the contents of the folder can be deleted again.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
        return r;
    });
    EXPECT_EQ(found, "");
}

TEST_F(StoreTest, TheSavedDataIsReadableByItsOwnerOnly) {
    const auto deep = folder / "made" / "here" / PreferenceStore::databaseFileName;
    {
        PreferenceStore store(deep, log);
        store.setInt("Age", 31);
        // Looked at while the store is open, when the side files exist; a missing one would give
        // mode 0 and fail.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            SCOPED_TRACE(suffix);
            EXPECT_EQ(modeOf(deep.string() + suffix), 0600u);
        }
        EXPECT_EQ(modeOf(folder / "made"), 0700u);
        EXPECT_EQ(modeOf(folder / "made" / "here"), 0700u);
    }
    EXPECT_EQ(modeOf(folder), 0755u & ~static_cast<unsigned>(::umask(022)))
        << "a folder we did not make is left as it is";
    ::umask(022);

    // A file an earlier build made readable by everyone is made private.
    writeStore(file());
    ::chmod(file().c_str(), 0644);
    // The returned store is dropped at once, so the mode below is read after it has been opened
    // and closed.
    open();
    EXPECT_EQ(modeOf(file()), 0600u);
}

// SQLite's own means reach the store's connection: an automatic extension runs for every
// connection the process opens and hands it to the test.
sqlite3* storeConnection = nullptr;
// Has to return SQLITE_OK, as an error from an automatic extension makes the opening of the
// connection fail.
int catchConnection(sqlite3* db, const char**, const struct sqlite3_api_routines*) {
    storeConnection = db;
    return SQLITE_OK;
}

TEST_F(StoreTest, AFullDiskKeepsTheValuesInMemoryAndWritesThemOnceThereIsRoom) {
    writeStore(file());
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(catchConnection));
    auto store = open();
    // Withdrawn right after the open, so that a later connection does not overwrite the caught
    // pointer.
    sqlite3_reset_auto_extension();
    ASSERT_NE(storeConnection, nullptr);
    // No page more than the file has now: a disk that is full.
    ASSERT_EQ(sqlite3_exec(storeConnection, "PRAGMA max_page_count=1; PRAGMA max_page_count",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // A text of 20000 bytes needs new pages, which the limit refuses.
    const std::string longName(20000, 'n');
    store->setString("nameFirst", longName);
    store->setInt("TotalCash", 500);
    store->save();
    EXPECT_EQ(store->getString("nameFirst"), longName);
    EXPECT_NE(store->writeProblem().find("full"), std::string::npos) << store->writeProblem();
    EXPECT_EQ(errors().size(), 2u) << "one line for the stretch of failed sets, one for the save";

    ASSERT_EQ(
        sqlite3_exec(storeConnection, "PRAGMA max_page_count=100000", nullptr, nullptr, nullptr),
        SQLITE_OK);
    // One set that succeeds must also write out the values that failed before it, as the reopened
    // store shows for all three keys.
    store->setInt("Mode", 2);
    EXPECT_EQ(store->writeProblem(), "");
    store.reset();
    // The connection was closed together with the store, so the pointer must not be kept.
    storeConnection = nullptr;
    auto reopened = open();
    EXPECT_EQ(reopened->getString("nameFirst"), longName);
    EXPECT_EQ(reopened->getInt("TotalCash"), 500);
    EXPECT_EQ(reopened->getInt("Mode"), 2);
}

TEST_F(StoreTest, ASecondCopyOfTheGameReadsTheFolderAndKeepsItsChangesInMemory) {
    auto first = open();
    first->setInt("TotalCash", 100);
    {
        // Opened while the first store still holds the folder, which is what makes this one keep
        // its changes in memory.
        auto second = open();
        EXPECT_EQ(second->getInt("TotalCash"), 100);
        EXPECT_FALSE(second->isPersistent());
        EXPECT_NE(second->writeProblem().find("another copy of the game"), std::string::npos)
            << second->writeProblem();
        second->setInt("TotalCash", 5);
        // Set after the second copy's 5, to show that the first copy can still write and that the
        // 5 never reaches the file.
        first->setInt("TotalCash", 150);
        EXPECT_TRUE(first->writeProblem().empty());
    }
    first->save();
    // Lets go of the folder, so that the next store can be the persistent one.
    first.reset();
    auto next = open();
    EXPECT_TRUE(next->isPersistent());
    EXPECT_EQ(next->getInt("TotalCash"), 150);
}

}  // namespace
}  // namespace bd::test
