/*
 * Writes sounds to 16-bit WAV files and reads them back to check rounding, clamping and file size,
 * then feeds the reader files it must refuse with a reason. The files go to one temporary folder
 * per process, shared by the tests, so each file needs a name of its own.
 */
#include "platform/media/Pcm.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace bd::test {
namespace {

class WavFile : public ::testing::Test {
  protected:
    std::filesystem::path file(const std::string& name) {
        const auto dir = std::filesystem::path(::testing::TempDir()) /
                         ("busdrive-wav-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir / name;
    }
};

TEST_F(WavFile, SamplesComeBackAsWrittenWithinA16BitStep) {
    Pcm pcm;
    pcm.sampleRate = 22050;
    pcm.samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f, 1e-5f};
    const auto path = file("round.wav");
    ASSERT_TRUE(writeWav(path, pcm));
    const auto back = readWav(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sampleRate, 22050);
    ASSERT_EQ(back->samples.size(), pcm.samples.size());
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        // One step is 1/32767, about 0.00003; the last sample, 0.00001, is smaller than that and
        // may come back as 0.
        EXPECT_NEAR(back->samples[i], pcm.samples[i], 1.0 / 32767) << i;
    }
    EXPECT_EQ(std::filesystem::file_size(path), 44u + 2 * pcm.samples.size());
}

TEST_F(WavFile, SamplesPastFullScaleAreClampedNotWrapped) {
    Pcm pcm;
    // 1.7 × 32767 is about 55,704, past the 16-bit limit of 32,767; wrapped, it would come back as
    // about −0.3.
    pcm.samples = {1.7f, -3.0f};
    const auto path = file("loud.wav");
    ASSERT_TRUE(writeWav(path, pcm));
    const auto back = readWav(path);
    ASSERT_TRUE(back);
    EXPECT_FLOAT_EQ(back->samples[0], 1.0f);
    EXPECT_FLOAT_EQ(back->samples[1], -1.0f);
}

TEST_F(WavFile, WhatIsNo16BitPcmIsRefusedWithTheReason) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // A float WAV: a fmt chunk of format 3.
    std::string floatWav("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x03\0\x01\0\x44\xac\0\0\x10\xb1\x02\0\x04\0\x20\0data\0\0\0\0", 44);
    // The binary cases give their length explicitly, because a string built from the bare literal
    // would end at its first zero byte.
    const Case cases[] = {
        {"empty.wav", ""},
        {"text.wav", "hello, this is not a sound"},
        {"float.wav", floatWav},
        {"cut.wav", std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0", 20)},
    };
    for (const Case& c : cases) {
        const auto path = file(c.name);
        // The temporary stream closes at the end of this statement, so the reader finds the whole
        // file on disk.
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::string why;
        EXPECT_FALSE(readWav(path, &why)) << c.name;
        EXPECT_NE(why.find(path.string()), std::string::npos) << why;
    }
    std::string why;
    EXPECT_FALSE(readWav(file("missing.wav"), &why));
    EXPECT_NE(why.find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace bd::test
