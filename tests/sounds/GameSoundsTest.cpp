/*
 * Checks the samples that gameSounds() makes for the clips the game plays: their names, lengths
 * and loudness, the speech in them, the joins of the loops and the pitches of the horns. The clips
 * are gathered from the sound sources of one started city level, and their samples come from one
 * shared cache. Both are built on first use and kept, so the tests may run in any order, and the
 * first to need them pays for them. Checks on speech samples need a synthesiser on the machine.
 */
#include "content/sounds/GameSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "content/LevelTables.h"
#include "content/sounds/Effects.h"
#include "content/sounds/Voices.h"
#include "platform/media/SoundSource.h"
#include "platform/media/Speech.h"
#include "platform/media/Synth.h"
#include "tests/game/GamePlayFixture.h"

namespace bd::test {
namespace {

// Every clip the game's sources play, once each: the gameplay scene (music, effects, the
// guidance's voice and every level's conversation) and the menu music.
const std::vector<SoundClip>& clipsOfTheGame() {
    // The run is gone once the lambda returns, so the clips are kept as copies and not as pointers
    // into its scene.
    static const std::vector<SoundClip> clips = [] {
        GamePlayRun run;
        run.startLevel(mode::City, 0);
        std::vector<SoundClip> found;
        for (SoundSource* s : run.engine.findObjectsOfType<SoundSource>(true)) {
            // Name and length together identify a clip: the same name with another length stays in
            // the list and is tested at that length too.
            const bool known = std::any_of(found.begin(), found.end(), [&](const SoundClip& c) {
                return c.name == s->clip.name && c.length == s->clip.length;
            });
            if (!known) found.push_back(s->clip);
        }
        return found;
    }();
    return clips;
}

// Made once for the whole suite: speaking forty lines takes a moment.
const ClipSamples* made(const SoundClip& clip) {
    // The pointer handed out owns nothing, so the cache has to go on holding the samples while a
    // test uses them. Being static, it lasts until the process ends.
    static ClipCache cache(gameSounds(), {}, nullptr);
    return cache.get(clip).get();
}

bool isVoice(const std::string& name) {
    return voiceLineOf(name).has_value();
}

TEST(GameSounds, TheGameHasVoicesMusicAndEffectsToMake) {
    std::set<std::string> names;
    for (const SoundClip& c : clipsOfTheGame()) names.insert(c.name);
    for (const char* expected : {"MenuTheme", "CityDrive", "OffRoadDrive", "Horn1", "Horn2",
                                 "Horn3", "DoorPneumatic", "StopBell", "Coins", "CameraClick",
                                 "VictoryJingle", "Rain", "VoiceTurnLeft", "Talk10_Traveller2"}) {
        EXPECT_TRUE(names.count(expected)) << expected;
    }
}

TEST(GameSounds, EveryClipIsMadeAsLongAsTheGameTimesItAndIsHeard) {
    const bool speaks = Speech::available();
    for (const SoundClip& clip : clipsOfTheGame()) {
        SCOPED_TRACE(clip.name);
        EXPECT_TRUE(gameSounds()->knows(clip.name));
        // Skipped only after the name check, so a machine without a synthesiser still proves that
        // the voice names are known.
        if (isVoice(clip.name) && !speaks) continue;
        const ClipSamples* samples = made(clip);
        ASSERT_NE(samples, nullptr);
        // Loops are not held to the clip's length. For the rest, 1.5 s at 1000 samples a second
        // must give 1500 samples, one more or less.
        if (!samples->loops) {
            EXPECT_NEAR(static_cast<double>(samples->pcm.samples.size()),
                        clip.length * samples->pcm.sampleRate, 1.0);
        }
        EXPECT_GT(rmsOf(samples->pcm), 0.02);
        EXPECT_LE(peakOf(samples->pcm), 1.0f);
    }
}

TEST(GameSounds, VoicesAreSpokenWhollyInsideTheirClips) {
    if (!Speech::available()) GTEST_SKIP() << "no speech synthesiser on this machine";
    // Counted so that the test cannot pass by finding no voices at all.
    int voices = 0;
    for (const SoundClip& clip : clipsOfTheGame()) {
        if (!isVoice(clip.name)) continue;
        ++voices;
        SCOPED_TRACE(clip.name);
        const Pcm& pcm = made(clip)->pcm;
        // Speech that had to be cut would run into the clip's last moments; fitted speech
        // ends before them, in the padding.
        Pcm end = pcm;
        // Leaves the last 0.06 s, so a voice clip must be at least that long.
        end.samples.erase(end.samples.begin(), end.samples.end() - pcm.frameOf(0.06));
        EXPECT_LT(peakOf(end), 0.01f);
        // The silence around the words is cut first, or it would pull down the loudness measured
        // below.
        const Pcm spoken = trimSilence(pcm, 0.004f);
        EXPECT_GT(spoken.seconds(), 0.3);
        EXPECT_GT(rmsOf(spoken), 0.05);
    }
    EXPECT_GT(voices, 30);
}

TEST(GameSounds, EveryConversationHasTwoOrMoreVoices) {
    for (std::size_t level = 0; level < conversations().size(); ++level) {
        std::set<std::string> voices;
        for (const ConversationLine& line : conversations()[level]) {
            const auto spoken = voiceLineOf(line.clip);
            ASSERT_TRUE(spoken) << line.clip;
            // The spoken words must end the subtitle, whatever stands before them: in "Ana: Hi"
            // the text "Hi" is found at 5, which is 7 - 2.
            EXPECT_EQ(line.subtitle.find(spoken->text), line.subtitle.size() - spoken->text.size())
                << "the words of " << line.clip << " are its subtitle's";
            // Name and pitch together make a voice, so one voice at two pitches counts as two.
            voices.insert(spoken->voice.name + "/" + std::to_string(spoken->voice.pitch));
        }
        EXPECT_GE(voices.size(), 2u) << "level " << level;
    }
}

// The step from the loop's last sample to its first, against the steps inside the loop.
TEST(GameSounds, LoopsJoinWithoutAClickOrAGap) {
    std::vector<SoundClip> loops;
    for (const SoundClip& c : clipsOfTheGame()) {
        if (gameSounds()->loops(c.name)) loops.push_back(c);
    }
    loops.push_back({kEngineClip, 0});
    ASSERT_GE(loops.size(), 5u);
    for (const SoundClip& clip : loops) {
        SCOPED_TRACE(clip.name);
        const ClipSamples* samples = made(clip);
        ASSERT_NE(samples, nullptr);
        ASSERT_TRUE(samples->loops);
        const std::vector<float>& s = samples->pcm.samples;
        std::vector<float> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::fabs(s[i] - s[i - 1]));
        // Takes the step that 99.9 percent of the others do not exceed: of 2000 steps the one at
        // index 1998, the second largest. A single jump inside the loop thus cannot raise the
        // limit for the join.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        const float usual = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::fabs(s.front() - s.back()), usual) << "a click where the loop joins";

        // No gap either: around the join it is as loud as the loop goes on the whole.
        const std::size_t edge = samples->pcm.frameOf(0.05);
        // The last 0.05 s followed by the first 0.05 s, in the order a repeating loop plays them.
        Pcm join;
        join.samples.assign(s.end() - static_cast<std::ptrdiff_t>(edge), s.end());
        join.samples.insert(join.samples.end(), s.begin(),
                            s.begin() + static_cast<std::ptrdiff_t>(edge));
        EXPECT_GT(rmsOf(join), 0.25 * rmsOf(samples->pcm));
    }
}

TEST(GameSounds, TheThreeHornsSoundDifferent) {
    std::vector<Pcm> horns;
    for (const SoundClip& c : clipsOfTheGame()) {
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        if (c.name.rfind("Horn", 0) == 0) horns.push_back(made(c)->pcm);
    }
    ASSERT_EQ(horns.size(), 3u);
    // Where a wave crosses zero tells its pitch: three horns, three pitches.
    std::vector<double> crossings;
    // Divided by the length, so that horns of different lengths compare; a plain 100 Hz tone gives
    // about 200 crossings a second.
    for (const Pcm& h : horns) {
        int n = 0;
        for (std::size_t i = 1; i < h.samples.size(); ++i)
            n += (h.samples[i - 1] < 0) != (h.samples[i] < 0);
        crossings.push_back(n / h.seconds());
    }
    for (std::size_t a = 0; a < 3; ++a) {
        for (std::size_t b = a + 1; b < 3; ++b) {
            // The gap must exceed a tenth of the higher rate: 400 against 450 passes (50 over 45),
            // 400 against 440 does not (40 under 44).
            EXPECT_GT(std::fabs(crossings[a] - crossings[b]),
                      0.1 * std::max(crossings[a], crossings[b]))
                << "horns " << a + 1 << " and " << b + 1;
        }
    }
}

}  // namespace
}  // namespace bd::test
