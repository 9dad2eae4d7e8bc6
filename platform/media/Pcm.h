#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bd {

// Mono samples at a sample rate, -1 to 1: what the sound makers produce and the audio
// output plays. Stored on disk as 16-bit PCM WAV, which any player opens.
struct Pcm {
    int sampleRate = 44100;
    std::vector<float> samples;

    double seconds() const {
        return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0;
    }
    std::size_t frameOf(double seconds) const;
};

Pcm silence(double seconds, int sampleRate);

// The largest absolute sample, and the root mean square of all of them (0 for none).
float peakOf(const Pcm& pcm);
double rmsOf(const Pcm& pcm);
// Scales the samples so that the peak is this (nothing happens to silence).
void normalize(Pcm& pcm, float peak);

// Writes 16-bit mono PCM; samples past full scale are clamped. Writes to a temporary
// name first, so a reader never sees half a file. On failure returns false and says why.
bool writeWav(const std::filesystem::path& file, const Pcm& pcm, std::string* error = nullptr);
// Reads 16-bit PCM (mono, or the first channel of more); anything else is refused with
// the reason.
std::optional<Pcm> readWav(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace bd
