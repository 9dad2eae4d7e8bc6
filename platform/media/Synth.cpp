/*
 * Renders notes, drums and whole songs as mono samples, and trims, loops or fits finished clips. A
 * song is one silent buffer into which each rendered tone and drum is mixed at the frame of its
 * beat. A tone passes sample by sample through oscillator, envelope and filter. Phases count
 * cycles from 0 to 1, and filter and noise state is local to one render, so renders do not affect
 * each other.
 */
#include "platform/media/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace bd {

namespace {
constexpr double kTau = 2 * std::numbers::pi;

// The polynomial correction that takes the alias out of a step in a naive wave.
double polyBlep(double phase, double step) {
    // Step is the phase advance per sample, so only the samples next to the wrap are changed. The
    // correction nears +1 just before the wrap and is -1 at phase 0; subtracted from a saw, it
    // brings both sides of the jump to 0.
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1;
    }
    if (phase > 1 - step) {
        const double t = (phase - 1) / step;
        return t * t + t + t + 1;
    }
    return 0;
}

// Expects phase in 0 to 1. The triangle has no jump and needs no correction. The square jumps up
// at 0 and down at 0.5, so its second correction is shifted half a cycle and subtracted.
double oscillator(Wave wave, double phase, double step) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTau * phase);
        case Wave::Triangle:
            return 1 - 4 * std::fabs(phase - 0.5);
        case Wave::Saw:
            return 2 * phase - 1 - polyBlep(phase, step);
        case Wave::Square: {
            double v = phase < 0.5 ? 1 : -1;
            v += polyBlep(phase, step);
            v -= polyBlep(std::fmod(phase + 0.5, 1.0), step);
            return v;
        }
    }
    return 0;
}
}  // namespace

// A zero state would stay zero for good, which is why the constructor replaces a zero seed with 1.
// Dividing by 2^31 and taking off 1 maps the 32-bit range onto -1 to 1.
float Noise::next() {
    // xorshift32: tiny, fast and the same everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

// Any other cutoff, 0 included, leaves a_ at 1, so the output equals the input. A cutoff of 5000
// Hz at 44100 gives about 0.51.
LowPass::LowPass(double cutoffHz, int sampleRate) {
    if (cutoffHz > 0 && cutoffHz < sampleRate / 2.0) {
        a_ = static_cast<float>(1 - std::exp(-kTau * cutoffHz / sampleRate));
    }
}

float LowPass::operator()(float in) {
    z_ += a_ * (in - z_);
    return z_;
}

// Release starts from the level reached when the note is let go, so a short note does not jump.
// With the defaults, a note held 0.0025 s reaches 0.5 and is at 0.25 after 0.04 s of release.
float Envelope::at(double t, double held) const {
    auto level = [this](double u) {
        if (u < attack) return attack > 0 ? u / attack : 1.0;
        u -= attack;
        if (u < decay) return 1 - (1 - sustain) * (decay > 0 ? u / decay : 1.0);
        return sustain;
    };
    if (t < 0) return 0;
    if (t < held) return static_cast<float>(level(t));
    const double from = level(held);
    if (release <= 0 || t >= held + release) return 0;
    return static_cast<float>(from * (1 - (t - held) / release));
}

// Twelve keys double the frequency: 69 gives 440 Hz and 81 gives 880. Fractional keys fall in
// between.
double midiToHz(double key) {
    return 440.0 * std::pow(2.0, (key - 69) / 12.0);
}

Pcm renderTone(const Instrument& in, double hz, double held, float velocity, int sampleRate) {
    // The buffer includes the release, so a tone is longer than its held time and can run into the
    // notes after it.
    const double total = std::max(held, 0.0) + in.envelope.release;
    Pcm pcm = silence(total, sampleRate);
    LowPass filter(in.lowPassHz, sampleRate);
    const double detune = std::pow(2.0, in.detuneCents / 1200.0);
    // The second oscillator starts a quarter cycle ahead, so the two do not begin in step.
    double phaseA = 0, phaseB = 0.25;
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double f = hz;
        if (in.vibratoHz > 0) {
            f *= std::pow(2.0, in.vibratoCents / 1200.0 * std::sin(kTau * in.vibratoHz * t));
        }
        const double stepA = f / sampleRate;
        const double stepB = stepA * detune;
        double v = oscillator(in.wave, phaseA, stepA);
        if (in.detuneCents != 0) v = 0.5 * (v + oscillator(in.wave, phaseB, stepB));
        // Phase is accumulated, not computed from t, so vibrato changes the pitch without a jump
        // in the wave. The wrap keeps it in the range polyBlep expects.
        phaseA = std::fmod(phaseA + stepA, 1.0);
        phaseB = std::fmod(phaseB + stepB, 1.0);
        const float s = static_cast<float>(v) * in.envelope.at(t, held) * velocity;
        pcm.samples[i] = filter(s);
    }
    return pcm;
}

Pcm renderDrum(Drum drum, float velocity, int sampleRate, std::uint32_t seed) {
    Noise noise(seed);
    const double length = drum == Drum::Kick ? 0.35 : drum == Drum::Snare ? 0.22 : 0.07;
    Pcm pcm = silence(length, sampleRate);
    LowPass body(drum == Drum::Snare ? 5000 : 9000, sampleRate);
    LowPass low(drum == Drum::Shaker ? 4000 : 7000, sampleRate);
    double phase = 0;
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double v = 0;
        switch (drum) {
            case Drum::Kick: {
                // The pitch drops from 155 Hz at the start to about 50 Hz after 0.1 s, settling
                // towards 45.
                const double f = 45 + 110 * std::exp(-t * 30);
                phase += f / sampleRate;
                v = std::sin(kTau * phase) * std::exp(-t * 9);
                break;
            }
            case Drum::Snare: {
                phase += 185.0 / sampleRate;
                v = 0.45 * std::sin(kTau * phase) * std::exp(-t * 25) +
                    0.6 * body(noise.next()) * std::exp(-t * 16);
                break;
            }
            case Drum::Hat:
            case Drum::Shaker: {
                // High noise: the noise less its low part.
                const float n = noise.next();
                v = (n - low(n)) * std::exp(-t * (drum == Drum::Hat ? 60 : 35));
                break;
            }
        }
        // A few samples of fade in keep the attack from clicking.
        const double in = std::min(1.0, t * sampleRate / 16.0);
        // The fade gain is the sample index over 16, so the first sample is 0 and full level comes
        // at the seventeenth.
        pcm.samples[i] = static_cast<float>(v * in) * velocity;
    }
    return pcm;
}

void addInto(Pcm& dest, const Pcm& src, std::size_t at, float gain, bool wrap) {
    const std::size_t n = dest.samples.size();
    if (n == 0) return;
    for (std::size_t i = 0; i < src.samples.size(); ++i) {
        std::size_t j = at + i;
        if (j >= n) {
            if (!wrap) return;
            // A remainder, not one subtraction, lets a sound longer than the whole loop wrap
            // several times. With 100 frames, position 115 lands on 15.
            j %= n;
        }
        dest.samples[j] += src.samples[i] * gain;
    }
}

Pcm renderSong(const Song& song, int sampleRate) {
    // A tempo of zero or less falls back to half a second a beat, and a song lasts at least one
    // beat.
    const double beatSeconds = song.bpm > 0 ? 60.0 / song.bpm : 0.5;
    Pcm out = silence(std::max(song.beats, 1) * beatSeconds, sampleRate);
    // Beats past the end wrap to the start even when the song does not loop, and negative ones
    // count as 0. At 120 bpm with 32 beats, beat 33 is 16.5 s in and lands at 0.5 s.
    auto frameAt = [&](double beat) {
        return out.frameOf(std::fmod(std::max(beat, 0.0) * beatSeconds, out.seconds()));
    };
    for (const Part& part : song.parts) {
        for (const Note& note : part.notes) {
            const Pcm tone = renderTone(part.instrument, midiToHz(note.key),
                                        note.beats * beatSeconds, note.velocity, sampleRate);
            addInto(out, tone, frameAt(note.beat), part.gain, song.loop);
        }
    }
    // Each hit gets its own seed, so repeated drums differ in their noise while the same song
    // still renders the same.
    std::uint32_t seed = 1;
    for (const DrumHit& hit : song.drums) {
        addInto(out, renderDrum(hit.drum, hit.velocity, sampleRate, seed++), frameAt(hit.beat),
                song.drumGain, song.loop);
    }
    return out;
}

Pcm closeLoop(Pcm longer, std::size_t overlap) {
    std::vector<float>& s = longer.samples;
    // An overlap of zero or over half the clip returns it unchanged, at its full length.
    if (overlap == 0 || overlap * 2 > s.size()) return longer;
    const std::size_t length = s.size() - overlap;
    for (std::size_t i = 0; i < overlap; ++i) {
        // Equal-power fade: the tail goes out as the head comes in.
        const double a = (static_cast<double>(i) + 0.5) / static_cast<double>(overlap);
        const double in = std::sin(a * std::numbers::pi / 2),
                     out = std::cos(a * std::numbers::pi / 2);
        // With 1100 frames and an overlap of 100, frame 0 becomes almost wholly frame 1000, which
        // is what followed frame 999 in the original sound.
        s[i] = static_cast<float>(in * s[i] + out * s[length + i]);
    }
    s.resize(length);
    return longer;
}

Pcm trimSilence(Pcm pcm, float threshold) {
    auto loud = [threshold](float s) { return std::fabs(s) > threshold; };
    const auto first = std::find_if(pcm.samples.begin(), pcm.samples.end(), loud);
    if (first == pcm.samples.end()) {
        pcm.samples.clear();
        return pcm;
    }
    // base() of the reverse iterator points one past the last loud sample, so that sample is kept.
    // Quiet stretches between loud ones stay.
    const auto last = std::find_if(pcm.samples.rbegin(), pcm.samples.rend(), loud).base();
    pcm.samples = std::vector<float>(first, last);
    return pcm;
}

Pcm fitToLength(Pcm pcm, double seconds, double leadIn) {
    const std::size_t want = pcm.frameOf(seconds);
    // Capping the lead at the wanted length keeps the unsigned subtraction for room from wrapping.
    const std::size_t lead = std::min(pcm.frameOf(leadIn), want);
    std::vector<float> out(want, 0.0f);
    const std::size_t room = want - lead;
    const std::size_t n = std::min(room, pcm.samples.size());
    std::copy_n(pcm.samples.begin(), n, out.begin() + static_cast<std::ptrdiff_t>(lead));
    if (pcm.samples.size() > room) {
        const std::size_t fade = std::min<std::size_t>(n, pcm.sampleRate / 50);  // 20 ms
        for (std::size_t i = 0; i < fade; ++i) {
            // Works back from the last kept sample, which is scaled to 0. At 44100 the fade covers
            // 882 samples, or all that was kept if that is fewer.
            out[lead + n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
    }
    pcm.samples = std::move(out);
    return pcm;
}

}  // namespace bd
