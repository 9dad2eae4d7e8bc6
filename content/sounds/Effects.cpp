#include "content/sounds/Effects.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "platform/media/Synth.h"

namespace bd {

namespace {

constexpr double kTau = 2 * std::numbers::pi;
constexpr int kRate = kEffectRate;

double timeAt(std::size_t i) {
    return static_cast<double>(i) / kRate;
}

// Fills a clip of this length sample by sample.
Pcm shape(double seconds, const std::function<double(double)>& at) {
    Pcm pcm = silence(seconds, kRate);
    for (std::size_t i = 0; i < pcm.samples.size(); ++i) {
        pcm.samples[i] = static_cast<float>(at(timeAt(i)));
    }
    return pcm;
}

// A rise and a fall of this many seconds at the ends keep a held tone from clicking.
double gate(double t, double length, double rise, double fall) {
    if (t < 0 || t > length) return 0;
    return std::min({1.0, t / rise, (length - t) / fall});
}

// A horn: a few saw tones held together through a horn's muffle.
Pcm horn(double seconds, std::vector<double> hz, std::vector<std::pair<double, double>> blasts,
         double muffleHz) {
    Pcm out = silence(seconds, kRate);
    Instrument reed{Wave::Saw, {0.02, 0.05, 0.9, 0.06}, muffleHz, 6, 5.5, 8};
    for (const auto& [start, held] : blasts) {
        for (double f : hz) {
            addInto(out, renderTone(reed, f, held, 1.0f / static_cast<float>(hz.size()), kRate),
                    out.frameOf(start), 1, false);
        }
    }
    return out;
}

Pcm doorPneumatic(double seconds) {
    Noise noise(7);
    LowPass low(900, kRate), high(5000, kRate);
    const double thud = seconds * 0.72;
    return shape(seconds, [&](double t) {
        const float n = noise.next();
        // The air: a hiss between the two filters, loud at once, dying away.
        const double hiss = (high(n) - low(n)) * gate(t, thud, 0.015, 0.2) * std::exp(-t * 1.8);
        // The doors meeting: a dull knock.
        const double u = t - thud;
        const double knock =
            u >= 0 ? std::sin(kTau * 70 * u) * std::exp(-u * 22) * std::min(1.0, u * kRate / 24)
                   : 0;
        return 1.4 * hiss + 0.9 * knock;
    });
}

// A struck bell: inharmonic partials, the high ones dying first.
double bell(double t, double hz) {
    if (t < 0) return 0;
    const double partials[][3] = {
        {1.0, 1.0, 3.0}, {2.76, 0.5, 5.0}, {5.4, 0.25, 9.0}, {8.93, 0.12, 14.0}};
    double v = 0;
    for (const auto& p : partials) v += p[1] * std::sin(kTau * hz * p[0] * t) * std::exp(-t * p[2]);
    return v * std::min(1.0, t * kRate / 12);
}

Pcm stopBell(double seconds) {
    return shape(seconds, [&](double t) {
        return 0.45 * (bell(t, 1175) + 0.8 * bell(t - 0.32, 988)) * gate(t, seconds, 1e-4, 0.05);
    });
}

Pcm coins(double seconds) {
    const double clinks[][2] = {{0.0, 2900}, {0.09, 3400}, {0.2, 3100}, {0.34, 3700}};
    return shape(seconds, [&](double t) {
        double v = 0;
        for (const auto& c : clinks) {
            const double u = t - c[0];
            if (u < 0) continue;
            v += (std::sin(kTau * c[1] * u) + 0.6 * std::sin(kTau * c[1] * 1.48 * u)) *
                 std::exp(-u * 28) * std::min(1.0, u * kRate / 8);
        }
        return 0.4 * v * gate(t, seconds, 1e-4, 0.03);
    });
}

Pcm cameraClick(double seconds) {
    Noise noise(11);
    LowPass low(1500, kRate);
    return shape(seconds, [&](double t) {
        const float n = noise.next();
        const double bright = n - low(n);
        double v = 0;
        // The shutter opens and closes: two short snaps.
        for (double at : {0.0, 0.11}) {
            const double u = t - at;
            if (u >= 0)
                v += bright * std::exp(-u * 180) +
                     0.4 * std::sin(kTau * 420 * u) * std::exp(-u * 90);
        }
        return 0.9 * v * gate(t, seconds, 2e-4, 0.02);
    });
}

Pcm victoryJingle(double seconds) {
    Song song;
    song.bpm = 150;
    song.beats = static_cast<int>(std::floor(seconds * song.bpm / 60));
    song.loop = false;
    Part brass{{Wave::Square, {0.01, 0.08, 0.6, 0.12}, 3200, 8}, {}, 0.32f};
    Part bass{{Wave::Triangle, {0.01, 0.1, 0.8, 0.2}}, {}, 0.5f};
    // Up the major chord in quick steps, then the chord held.
    const double run[] = {60, 64, 67, 72, 67, 72};
    for (int i = 0; i < 6; ++i) brass.notes.push_back({i * 0.5, 0.45, run[i], 0.9f});
    for (double k : {72.0, 76.0, 79.0}) brass.notes.push_back({3.0, 4.5, k, 0.8f});
    bass.notes.push_back({0, 2.8, 48, 1});
    bass.notes.push_back({3.0, 4.5, 48, 1});
    song.parts = {brass, bass};
    song.drums = {{3.0, Drum::Kick, 1}, {3.0, Drum::Snare, 0.6f}};
    song.drumGain = 0.6f;
    Pcm out = renderSong(song, kRate);
    return fitToLength(std::move(out), seconds);
}

Pcm rainLoop() {
    const double seconds = 6;
    Noise noise(3), drops(5);
    LowPass soft(2500, kRate), rumble(300, kRate), drop(3500, kRate);
    const std::size_t overlap = kRate / 2;
    Pcm longer = silence(seconds + 0.5, kRate);
    double dropAge = 1;
    for (std::size_t i = 0; i < longer.samples.size(); ++i) {
        const float n = noise.next();
        // A steady wash of rain, and now and then a drop on the bus's roof.
        const double wash = 0.5 * (soft(n) - rumble(n));
        if (drops.next() > 0.9993f) dropAge = 0;
        const double d = drop(noise.next()) * std::exp(-dropAge * 250) * 1.2;
        dropAge += 1.0 / kRate;
        longer.samples[i] = static_cast<float>(wash + d);
    }
    return closeLoop(std::move(longer), overlap);
}

// Metal dragged on stone: a rasp of noise between two filters, shaken by the judder of
// the panel against the kerb, with grit cracking in it now and then.
Pcm scrapeLoop() {
    Noise noise(13), grit(17);
    LowPass top(3200, kRate), bottom(450, kRate), crack(6000, kRate);
    const std::size_t overlap = kRate / 5;
    Pcm longer = silence(2.2, kRate);
    double crackAge = 1;
    for (std::size_t i = 0; i < longer.samples.size(); ++i) {
        const double t = timeAt(i);
        const float n = noise.next();
        const double rasp = top(n) - bottom(n);
        const double judder = 0.65 + 0.35 * std::sin(kTau * 19 * t + 2 * std::sin(kTau * 2.3 * t));
        if (grit.next() > 0.9985f) crackAge = 0;
        const double c = crack(noise.next()) * std::exp(-crackAge * 400);
        crackAge += 1.0 / kRate;
        longer.samples[i] = static_cast<float>(rasp * judder + 0.8 * c);
    }
    return closeLoop(std::move(longer), overlap);
}

// A bus meeting a kerb or a wall: a low thud of the body and a short crunch.
Pcm bump(double seconds) {
    Noise noise(19);
    LowPass dull(900, kRate);
    return shape(seconds, [&](double t) {
        const double thud = std::sin(kTau * (48 + 30 * std::exp(-t * 20)) * t) * std::exp(-t * 11);
        const double crunch = dull(noise.next()) * std::exp(-t * 26);
        return (0.9 * thud + 0.8 * crunch) * gate(t, seconds, 4e-4, 0.06);
    });
}

Pcm engineLoop() {
    // Idle at 40 firings a second: one second holds whole cycles of every harmonic, and
    // the noise of the exhaust is closed into the loop by a fade.
    const double firing = 40;
    Noise noise(9);
    LowPass exhaust(400, kRate), body(1200, kRate);
    const std::size_t overlap = kRate / 5;
    Pcm longer = silence(1.2, kRate);
    for (std::size_t i = 0; i < longer.samples.size(); ++i) {
        const double t = timeAt(i);
        double v = 0;
        for (int h = 1; h <= 10; ++h) {
            v += std::sin(kTau * firing * h * t + h * 0.7) / (h * (h % 2 ? 1.0 : 1.6));
        }
        const double pulse = 0.5 + 0.5 * std::sin(kTau * firing * t);
        v += 0.8 * exhaust(noise.next()) * pulse * 4;
        longer.samples[i] = body(static_cast<float>(0.35 * v));
    }
    return closeLoop(std::move(longer), overlap);
}

using Maker = std::function<Pcm(double)>;

const std::map<std::string, Maker>& effects() {
    static const std::map<std::string, Maker> all = {
        // Three horns that tell apart: a city bus's two-tone, a coach's deep air horn, and
        // a small bus's quick double beep.
        {"Horn1",
         [](double s) {
             return horn(s, {349, 440}, {{0, s - 0.08}}, 2600);
         }},
        {"Horn2",
         [](double s) {
             return horn(s, {131, 165, 196}, {{0, s - 0.1}}, 1400);
         }},
        {"Horn3",
         [](double s) {
             return horn(s, {587, 740}, {{0, s * 0.3}, {s * 0.45, s * 0.35}}, 3500);
         }},
        {"DoorPneumatic", doorPneumatic},
        {"StopBell", stopBell},
        {"Coins", coins},
        {"CameraClick", cameraClick},
        {"VictoryJingle", victoryJingle},
        {"Rain", [](double) { return rainLoop(); }},
        {kEngineClip, [](double) { return engineLoop(); }},
        {kScrapeClip, [](double) { return scrapeLoop(); }},
        {kBumpClip, bump},
    };
    return all;
}

}  // namespace

bool effectLoops(const std::string& clip) {
    return clip == "Rain" || clip == kEngineClip || clip == kScrapeClip;
}

bool isEffect(const std::string& clip) {
    return effects().count(clip) > 0;
}

std::optional<Pcm> makeEffect(const std::string& clip, double seconds) {
    const auto found = effects().find(clip);
    if (found == effects().end()) return std::nullopt;
    Pcm pcm = found->second(std::max(seconds, 0.05));
    normalize(pcm, effectLoops(clip) ? 0.5f : 0.8f);
    if (!effectLoops(clip)) pcm = fitToLength(std::move(pcm), seconds);
    return pcm;
}

}  // namespace bd
