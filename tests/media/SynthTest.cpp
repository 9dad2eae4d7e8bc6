/*
 * Checks the functions that shape and render sampled sound, using short buffers made in memory.
 * Lengths are compared as sample counts, and clicks are looked for as large jumps between
 * neighbouring samples or at the point where a loop joins. The inputs are constant levels, a sine
 * or a single note, so the expected samples can be worked out by hand.
 */
#include "platform/media/Synth.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bd::test {
namespace {

// Gives every sample the same level, so a different value in a result came from the function under
// test. At the default rate one sample is one millisecond.
Pcm ramp(std::size_t n, float level, int rate = 1000) {
    Pcm pcm;
    pcm.sampleRate = rate;
    pcm.samples.assign(n, level);
    return pcm;
}

TEST(FitToLength, EveryClipComesOutExactlyAsLongAsAsked) {
    struct Case {
        std::size_t frames;
        double seconds;
        double leadIn;
    };
    // Covers clips that are shorter, equal, longer and empty, and lastly a 0.5 s lead-in that
    // alone exceeds the 0.2 s asked for.
    const Case cases[] = {{500, 1.0, 0}, {500, 1.0, 0.1}, {1000, 1.0, 0}, {1500, 1.0, 0},
                          {1500, 1.0, 0.2}, {0, 0.5, 0}, {300, 0.2, 0.5}};
    for (const Case& c : cases) {
        const Pcm out = fitToLength(ramp(c.frames, 0.5f), c.seconds, c.leadIn);
        EXPECT_EQ(out.samples.size(), static_cast<std::size_t>(c.seconds * 1000))
            << c.frames << " frames into " << c.seconds << " s";
    }
}

TEST(FitToLength, AShortClipIsPaddedAfterItsLeadIn) {
    const Pcm out = fitToLength(ramp(500, 0.5f), 1.0, 0.1);
    // The 0.1 s lead-in fills samples 0 to 99, the clip 100 to 599 and the padding 600 to 999.
    EXPECT_EQ(out.samples[99], 0.0f);
    EXPECT_EQ(out.samples[100], 0.5f);
    EXPECT_EQ(out.samples[599], 0.5f);
    EXPECT_EQ(out.samples[600], 0.0f);
}

TEST(FitToLength, ALongClipIsCutWithAFadeSoItEndsWithoutAClick) {
    const Pcm out = fitToLength(ramp(2000, 0.8f), 1.0);
    EXPECT_EQ(out.samples[900], 0.8f);
    EXPECT_LT(std::fabs(out.samples.back()), 0.05f);
    for (std::size_t i = 1; i < out.samples.size(); ++i) {
        // A plain cut would end at 0.8. With steps under 0.05 the fall needs more than 15 samples,
        // and sample 900 shows that it starts after that point.
        EXPECT_LT(std::fabs(out.samples[i] - out.samples[i - 1]), 0.05f) << i;
    }
}

TEST(TrimSilence, CutsQuietEndsAndKeepsQuietInside) {
    Pcm pcm = ramp(10, 0.0f);
    pcm.samples[3] = 0.5f;
    pcm.samples[5] = 0.001f;
    pcm.samples[6] = -0.5f;
    const Pcm out = trimSilence(pcm, 0.01f);
    // Samples 4 and 5 are below the threshold but lie between loud ones, so they stay; -0.5 counts
    // as loud by its magnitude.
    EXPECT_EQ(out.samples, (std::vector<float>{0.5f, 0, 0.001f, -0.5f}));
    EXPECT_TRUE(trimSilence(ramp(10, 0.001f), 0.01f).samples.empty());
}

TEST(RenderSong, ALoopsTailWrapsRoundToItsStartAndAOneShotsIsCut) {
    // One long note on the last beat of a two-beat song.
    Song song;
    song.bpm = 60;
    song.beats = 2;
    // At 60 bpm a beat lasts 1 s. The note runs from beat 1 to 2.5, half a second past the end, so
    // in a loop its tail covers the quarter second measured below.
    Part part{{Wave::Sine, {0.001, 0, 1, 0.01}}, {{1.0, 1.5, 69, 1}}, 1};
    song.parts = {part};
    const Pcm looped = renderSong(song, 8000);
    EXPECT_EQ(looped.samples.size(), 16000u);
    Pcm head = looped;
    head.samples.resize(2000);  // the first quarter second
    EXPECT_GT(rmsOf(head), 0.5);

    song.loop = false;
    const Pcm once = renderSong(song, 8000);
    head = once;
    head.samples.resize(2000);
    EXPECT_EQ(peakOf(head), 0.0f);
}

TEST(CloseLoop, TheEndRunsIntoTheStartAsTheSoundRanOn) {
    // A sine that does not fit the loop a whole number of times: cut plainly, it would
    // jump where it joins.
    Pcm longer;
    longer.sampleRate = 8000;
    for (int i = 0; i < 9000; ++i) longer.samples.push_back(static_cast<float>(std::sin(i * 0.0371)));
    const float plainJump = std::fabs(longer.samples[7999] - longer.samples[0]);
    // The 1000 samples beyond the loop's 8000 hold how the sound ran on, the material for the
    // join.
    const Pcm loop = closeLoop(longer, 1000);
    ASSERT_EQ(loop.samples.size(), 8000u);
    const float jump = std::fabs(loop.samples.back() - loop.samples.front());
    EXPECT_GT(plainJump, 0.2f);
    // Neighbouring samples of this sine differ by at most 0.0371, so the join may be no rougher
    // than an ordinary step.
    EXPECT_LT(jump, 0.05f);
}

TEST(Drums, EachDrumIsHeardAndStartsWithoutAClick) {
    for (Drum d : {Drum::Kick, Drum::Snare, Drum::Hat, Drum::Shaker}) {
        const Pcm pcm = renderDrum(d, 1, 44100, 3);
        // Without this check a silent drum would pass the click test.
        EXPECT_GT(peakOf(pcm), 0.05f);
        EXPECT_LT(std::fabs(pcm.samples.front()), 0.01f);
    }
}

}  // namespace
}  // namespace bd::test
