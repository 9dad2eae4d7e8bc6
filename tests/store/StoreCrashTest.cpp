/*
 * Forks a child that fills a preference store and then sleeps, kills it with SIGKILL, and opens
 * the same file in the parent to check that the values had reached the disk without a save or a
 * close. A one-byte pipe message orders the two processes: the child sends it after its last set,
 * and the parent blocks on it before killing.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "tests/store/StoreFixture.h"

namespace bd::test {
namespace {

// The child writes these and is killed before it could save or close the database.
void writeEverythingThenWait(const std::filesystem::path& file, int readyFd) {
    Log quiet;
    PreferenceStore store(file, quiet);
    for (int n = 0; n < 10; ++n) store.setInt("Select" + std::to_string(n), 1);
    store.setInt("TotalCash", 1000);
    store.setInt("TotalCash", 3000);
    store.setFloat("LevelProgress", 0.7f);
    store.setString("nameFirst", "Ana");
    store.setString("Age", "was an int before");
    store.setInt("Age", 31);
    const char ready = store.isPersistent() ? 'y' : 'n';
    // _exit leaves without running the test program's exit handlers a second time in the forked
    // copy.
    if (::write(readyFd, &ready, 1) != 1) ::_exit(3);
    for (;;) ::pause();
}

TEST_F(StoreTest, EverySetOutlivesAKillOfTheAppWithoutASave) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        writeEverythingThenWait(file(), pipeFds[1]);
    }
    ::close(pipeFds[1]);
    char ready = 0;
    // Blocks until the byte arrives. With the parent's write end closed, a child that dies early
    // gives end of file, so got is 0 and the test does not hang.
    const auto got = ::read(pipeFds[0], &ready, 1);
    ::close(pipeFds[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_EQ(got, 1) << "the child died before it had written everything";
    ASSERT_EQ(ready, 'y') << "the child's store had no database";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto store = open();
    for (int n = 0; n < 10; ++n) EXPECT_EQ(store->getInt("Select" + std::to_string(n)), 1) << n;
    EXPECT_EQ(store->getInt("TotalCash"), 3000);
    EXPECT_EQ(store->getFloat("LevelProgress"), 0.7f);
    EXPECT_EQ(store->getString("nameFirst"), "Ana");
    EXPECT_EQ(store->getInt("Age"), 31);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace bd::test
