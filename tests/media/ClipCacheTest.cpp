/*
 * Checks where a clip cache gets its sounds: from memory, from a WAV file in a folder named after
 * the maker's version, or from the maker itself. The maker counts what it makes, so a test can
 * tell a fresh make from a reread, and a new cache over the same folder plays the part of a later
 * start. Warnings reach the tests through a callback.
 */
#include "platform/media/ClipCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

namespace bd::test {
namespace {

// Makes a clip of 0.5 for every name but "Loop" (a 100-frame loop) and "Broken" (which it
// cannot make), and counts what it made.
class CountingMaker : public ClipMaker {
  public:
    // Mutable because make() is const. It counts successes only, since "Broken" returns before the
    // increment.
    mutable int made = 0;
    std::string version() const override { return "7"; }
    // Says yes even to "../Bell" and "a/b", so refusing such names falls to the cache itself.
    bool knows(const std::string& name) const override { return name != "Unknown"; }
    bool loops(const std::string& name) const override { return name == "Loop"; }
    std::optional<Pcm> make(const SoundClip& clip, std::string* why) const override {
        if (clip.name == "Broken") {
            if (why) *why = "no synthesiser";
            return std::nullopt;
        }
        ++made;
        Pcm pcm;
        pcm.sampleRate = 1000;
        // A loop ignores its clip's length; the rest get length times 1000 frames, so 1.2 s gives
        // 1200.
        pcm.samples.assign(clip.name == "Loop" ? 100 : pcm.frameOf(clip.length), 0.5f);
        return pcm;
    }
};

class ClipCacheTest : public ::testing::Test {
  protected:
    ClipCacheTest() {
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("busdrive-clips-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The process id and test name keep parallel runs apart; clearing first removes what an
        // earlier run with the same id may have left.
        std::filesystem::remove_all(folder);
    }
    ~ClipCacheTest() override { std::filesystem::remove_all(folder); }
    ClipCache cache() {
        return ClipCache(maker, folder, [this](const std::string& w) { warnings.push_back(w); });
    }

    std::filesystem::path folder;
    std::shared_ptr<CountingMaker> maker = std::make_shared<CountingMaker>();
    std::vector<std::string> warnings;
};

TEST_F(ClipCacheTest, AClipIsMadeOnceAndReadFromItsFileOnLaterStarts) {
    auto first = cache();
    const auto made = first.get({"Bell", 1.2});
    ASSERT_TRUE(made);
    EXPECT_EQ(made->pcm.samples.size(), 1200u);
    EXPECT_EQ(first.get({"Bell", 1.2}), made);
    EXPECT_TRUE(std::filesystem::exists(folder / "7" / "Bell.wav"));

    auto later = cache();
    const auto read = later.get({"Bell", 1.2});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pcm.samples.size(), 1200u);
    EXPECT_NEAR(read->pcm.samples[0], 0.5f, 1e-4);
    EXPECT_EQ(maker->made, 1);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ClipCacheTest, AFileThatNoLongerFitsItsClipIsMadeAgain) {
    // Each cache() here is a temporary, so the file is checked and not memory. The three makes are
    // for 1.2 s, for 0.7 s, and after the garbage.
    cache().get({"Bell", 1.2});
    // The content gave the clip another length since; a damaged file, likewise.
    EXPECT_EQ(cache().get({"Bell", 0.7})->pcm.samples.size(), 700u);
    std::ofstream(folder / "7" / "Bell.wav") << "garbage";
    EXPECT_EQ(cache().get({"Bell", 0.7})->pcm.samples.size(), 700u);
    EXPECT_EQ(maker->made, 3);
}

TEST_F(ClipCacheTest, ALoopKeepsItsOwnLengthWhateverItsClipSays) {
    auto c = cache();
    const auto loop = c.get({"Loop", 142});
    ASSERT_TRUE(loop);
    EXPECT_TRUE(loop->loops);
    EXPECT_EQ(loop->pcm.samples.size(), 100u);
    // A fresh cache must accept the 100-frame file although 142 s would mean 142,000 frames; a
    // plain length check would make the loop again on each start.
    EXPECT_EQ(cache().get({"Loop", 142})->pcm.samples.size(), 100u);
    EXPECT_EQ(maker->made, 1);
}

TEST_F(ClipCacheTest, WhatCannotBeMadeIsSilenceWithOneWarningAReason) {
    auto c = cache();
    EXPECT_FALSE(c.get({"Broken", 1}));
    // Another length but the same reason, so no second warning may follow.
    EXPECT_FALSE(c.get({"Broken", 2}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no synthesiser"), std::string::npos);
    // Unknown clips and names that would reach outside the folder are no clips at all.
    for (const char* name : {"Unknown", "", "../Bell", "a/b", ".hidden"}) {
        EXPECT_FALSE(c.get({name, 1})) << name;
    }
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "Bell.wav"));
}

TEST_F(ClipCacheTest, WithoutAFolderClipsAreKeptInMemoryOnly) {
    ClipCache memory(maker, {}, nullptr);
    ASSERT_TRUE(memory.get({"Bell", 1}));
    EXPECT_TRUE(memory.fileOf("Bell").empty());
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// Asked for without waiting, a clip is made on the cache's own thread; what that making has
// to warn about is told on the thread that asks.
TEST_F(ClipCacheTest, AClipAskedForWithoutWaitingIsMadeInTheBackground) {
    // Declared before the cache and so destroyed after it, because the cache's callback refers to
    // it.
    std::vector<std::thread::id> warnedOn;
    ClipCache c(maker, folder, [&](const std::string& w) {
        warnings.push_back(w);
        warnedOn.push_back(std::this_thread::get_id());
    });
    const SoundClip bell{"Bell", 1.2}, broken{"Broken", 1};
    EXPECT_FALSE(c.ready(bell));
    EXPECT_FALSE(c.ready(broken));
    // Waits about 5 s before giving up (1000 × 5 ms). Both clips were already asked for above, so
    // the short-circuit delays neither. Ready means settled, so it turns true for the clip that
    // cannot be made as well.
    for (int i = 0; i < 1000 && !(c.ready(bell) && c.ready(broken)); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(c.ready(bell));
    ASSERT_TRUE(c.ready(broken));
    EXPECT_EQ(c.get(bell)->pcm.samples.size(), 1200u);
    EXPECT_FALSE(c.get(broken));
    EXPECT_TRUE(std::filesystem::exists(folder / "7" / "Bell.wav"));
    EXPECT_EQ(maker->made, 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnedOn.at(0), std::this_thread::get_id());
}

}  // namespace
}  // namespace bd::test
