/*
 * Checks which folder and database file the store picks by default from XDG_DATA_HOME and HOME.
 * Each case sets the variables through a scoped guard, so no setting leaks into the next case or
 * another test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/store/PreferenceStore.h"

namespace bd::test {
namespace {

// Sets or clears an environment variable for one scope and puts the old value back after.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string at once, because the setenv below may invalidate the pointer getenv
        // returned. An unset variable leaves old_ empty, which the destructor keeps apart from one
        // set to "".
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // A copy would put the old value back a second time, perhaps over a newer one.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive the guard; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultDataFolder, FollowsXdgDataHomeAndFallsBackToHome) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        std::string expected;
    };
    const Case cases[] = {
        {"absolute XDG_DATA_HOME", "/xdg/data", "/xdg/data/busdrive"},
        {"unset", std::nullopt, "/home/player/.local/share/busdrive"},
        {"empty", "", "/home/player/.local/share/busdrive"},
        {"relative, which the XDG rules say to ignore", "rel/data",
         "/home/player/.local/share/busdrive"},
    };
    const ScopedEnv home("HOME", "/home/player");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(PreferenceStore::defaultDataFolder(), std::filesystem::path(c.expected));
    }
    const ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(PreferenceStore::defaultDatabaseFile(),
              std::filesystem::path("/xdg/data/busdrive/prefs.sqlite"));
}

}  // namespace
}  // namespace bd::test
