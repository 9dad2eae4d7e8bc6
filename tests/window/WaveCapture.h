#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bd::test {

// OpenAL Soft's wave writer as the sound card: whatever the output plays is written, in
// real time, to a WAV file. The library reads its configuration once a process, so each
// test process has one configuration file and one capture file of its own.
class WaveCapture {
  public:
    static const std::filesystem::path& folder() {
        static const std::filesystem::path dir = [] {
            auto d = std::filesystem::path(::testing::TempDir()) /
                     ("busdrive-sound-" + std::to_string(::getpid()));
            std::filesystem::create_directories(d);
            return d;
        }();
        return dir;
    }
    static std::filesystem::path captureFile() { return folder() / "mix.wav"; }
    // A configuration that writes the mix to `capture`, 16-bit stereo at 44.1 kHz.
    static void writeConfiguration(const std::filesystem::path& conf,
                                   const std::filesystem::path& capture) {
        std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = stereo\n"
                               "sample-type = int16\nfrequency = 44100\n"
                               "[wave]\nfile = "
                            << capture.string() << "\n";
    }
    // Writes the configuration and points the library at it; call before any device opens.
    static std::filesystem::path configure() {
        const auto conf = folder() / "alsoft.conf";
        writeConfiguration(conf, captureFile());
        ::setenv("ALSOFT_CONF", conf.c_str(), 1);
        ::setenv("ALSOFT_DRIVERS", "wave", 1);
        return conf;
    }

    // The RMS of the loudest quarter of a second of a capture, wherever it falls (a slow
    // window starts the sound late).
    static double loudestQuarterSecond(const std::vector<std::int16_t>& samples) {
        const std::size_t window = 2 * 44100 / 4;
        double loudest = 0;
        for (std::size_t at = 0; at + window <= samples.size(); at += window / 2) {
            double sum = 0;
            for (std::size_t i = at; i < at + window; ++i)
                sum += static_cast<double>(samples[i]) * samples[i];
            loudest = std::max(loudest, std::sqrt(sum / static_cast<double>(window)));
        }
        return loudest;
    }

    // The interleaved 16-bit samples of a finished capture; empty when there is none.
    static std::vector<std::int16_t> read(const std::filesystem::path& file) {
        std::ifstream f(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(f)),
                                std::istreambuf_iterator<char>());
        std::vector<std::int16_t> out;
        const std::size_t data = bytes.find("data");
        if (data == std::string::npos || data + 8 > bytes.size()) return out;
        for (std::size_t i = data + 8; i + 1 < bytes.size(); i += 2) {
            const auto lo = static_cast<unsigned char>(bytes[i]);
            const auto hi = static_cast<unsigned char>(bytes[i + 1]);
            out.push_back(static_cast<std::int16_t>(lo | hi << 8));
        }
        return out;
    }
};

}  // namespace bd::test
