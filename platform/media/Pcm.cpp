/*
 * Builds, measures and rescales mono float samples and carries them to and from WAV files.
 * writeWav() stores them as 16-bit integers scaled by 32767 and readWav() divides by the same
 * number, so samples within -1..1 come back the same but for rounding. The byte helpers work low
 * byte first, as the format demands, whatever the machine's own order.
 */
#include "platform/media/Pcm.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace bd {

std::size_t Pcm::frameOf(double at) const {
    // Written as a negated test so that a NaN also gives 0, along with zero and negative times.
    if (!(at > 0)) return 0;
    return static_cast<std::size_t>(std::llround(at * sampleRate));
}

Pcm silence(double seconds, int sampleRate) {
    Pcm pcm;
    // Set before frameOf() is called, which reads it: 0.5 seconds at 44100 gives 22050 samples.
    pcm.sampleRate = sampleRate;
    pcm.samples.assign(pcm.frameOf(seconds), 0.0f);
    return pcm;
}

float peakOf(const Pcm& pcm) {
    float peak = 0;
    for (float s : pcm.samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

double rmsOf(const Pcm& pcm) {
    if (pcm.samples.empty()) return 0;
    double sum = 0;
    // Summed in double, so that small squares are not lost to rounding in a long clip.
    for (float s : pcm.samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(pcm.samples.size()));
}

void normalize(Pcm& pcm, float peak) {
    const float now = peakOf(pcm);
    // Silent or empty samples stay as they are, since there is no peak to divide by. Otherwise a
    // peak of 0.5 brought to 0.9 means a gain of 1.8.
    if (now <= 0) return;
    const float gain = peak / now;
    for (float& s : pcm.samples) s *= gain;
}

namespace {

void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}
std::uint32_t get32(const unsigned char* p) {
    // Each byte is widened before its shift: as a plain int, a top byte of 128 or more would not
    // fit when shifted by 24.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t get16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
bool fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

}  // namespace

bool writeWav(const std::filesystem::path& file, const Pcm& pcm, std::string* error) {
    if (pcm.sampleRate <= 0) return fail(error, "sample rate must be positive");
    const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so it counts 36 of the 44 header bytes: 100
    // samples make 200 data bytes and 236 here.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<std::uint32_t>(pcm.sampleRate));
    // Bytes a second, followed by bytes a frame and bits a sample: 88200, 2 and 16 at a rate of
    // 44100.
    put32(out, static_cast<std::uint32_t>(pcm.sampleRate * 2));
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (float s : pcm.samples) {
        // Without the clamp, 1.5 would scale to about 49150, which a 16-bit sample cannot hold.
        const float clamped = std::clamp(s, -1.0f, 1.0f);
        const auto v = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
        put16(out, static_cast<std::uint16_t>(v));
    }

    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Written under a side name and renamed at the end, so a write that fails midway leaves an
    // earlier file as it was.
    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream f(part, std::ios::binary | std::ios::trunc);
        if (!f) return fail(error, "cannot write " + part.string());
        f.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!f) return fail(error, "cannot write " + part.string());
    }
    // The stream was closed at the end of the block above, so its buffer is flushed before the
    // file takes its real name.
    std::filesystem::rename(part, file, ec);
    if (ec) return fail(error, "cannot write " + file.string() + ": " + ec.message());
    return true;
}

std::optional<Pcm> readWav(const std::filesystem::path& file, std::string* error) {
    std::ifstream f(file, std::ios::binary);
    if (!f) {
        fail(error, "cannot open " + file.string());
        return std::nullopt;
    }
    const std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) {
        fail(error, file.string() + " is not a WAV file");
        return std::nullopt;
    }
    int channels = 0, bits = 0, format = 0;
    Pcm pcm;
    bool haveData = false;
    // Chunks in any order; a fmt chunk must come before the data it describes.
    for (std::size_t at = 12; at + 8 <= size;) {
        const std::uint32_t length = get32(p + at + 4);
        const std::size_t body = at + 8;
        // Compared by subtraction because at + 8 <= size already holds, so nothing can wrap; a
        // chunk that claims more than the file has ends the search.
        if (length > size - body) break;
        if (std::memcmp(p + at, "fmt ", 4) == 0 && length >= 16) {
            format = get16(p + body);
            channels = get16(p + body + 2);
            pcm.sampleRate = static_cast<int>(get32(p + body + 4));
            bits = get16(p + body + 14);
        } else if (std::memcmp(p + at, "data", 4) == 0) {
            // The zeros these start with fail the test, so data ahead of its fmt chunk is refused.
            if (format != 1 || bits != 16 || channels < 1 || pcm.sampleRate <= 0) break;
            const std::size_t frames = length / (2u * static_cast<unsigned>(channels));
            pcm.samples.resize(frames);
            for (std::size_t i = 0; i < frames; ++i) {
                // Keeps only the first channel: in stereo, frame 3 is read from byte 3 * 2 * 2 =
                // 12 of the body.
                const auto v = static_cast<std::int16_t>(get16(p + body + i * 2 * channels));
                pcm.samples[i] = static_cast<float>(v) / 32767.0f;
            }
            haveData = true;
            break;
        }
        // Chunks are padded to an even length, so a length of 5 moves on by 6.
        at = body + length + (length & 1);
    }
    if (!haveData) {
        fail(error, file.string() + " holds no 16-bit PCM data");
        return std::nullopt;
    }
    return pcm;
}

}  // namespace bd
