#pragma once

#include <cstdint>
#include <vector>

#include "platform/media/Pcm.h"

namespace bd {

// A small synthesiser for sounds made in code: band-limited oscillators with an envelope
// and a low-pass filter, a few drums, and a sequencer that renders a song as a loop whose
// tails wrap round to its start, so that the loop joins without a gap or a click. Every
// render is deterministic: the same song gives the same samples on every machine.
//
// It knows nothing of the game: the content composes with it.

// Deterministic white noise, -1 to 1.
class Noise {
  public:
    explicit Noise(std::uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1) {}
    float next();

  private:
    std::uint32_t state_;
};

// A one-pole low-pass filter; a cutoff at or above half the sample rate passes all.
class LowPass {
  public:
    LowPass(double cutoffHz, int sampleRate);
    float operator()(float in);

  private:
    float a_ = 1;
    float z_ = 0;
};

enum class Wave { Sine, Triangle, Saw, Square };

// Attack, decay and release in seconds, sustain as a level; the note is held for its
// length, then released.
struct Envelope {
    double attack = 0.005;
    double decay = 0.1;
    double sustain = 0.7;
    double release = 0.08;
    float at(double t, double held) const;
};

struct Instrument {
    Wave wave = Wave::Sine;
    Envelope envelope;
    double lowPassHz = 0;    // 0: no filter
    double detuneCents = 0;  // a second oscillator this far above, for width
    double vibratoHz = 0;
    double vibratoCents = 0;
};

double midiToHz(double key);

// One note held for `held` seconds and released, at this velocity.
Pcm renderTone(const Instrument& instrument, double hz, double held, float velocity,
               int sampleRate);

enum class Drum { Kick, Snare, Hat, Shaker };
Pcm renderDrum(Drum drum, float velocity, int sampleRate, std::uint32_t seed);

// Adds src into dest from frame `at`; with wrap, what runs past the end goes on from the
// start (a loop's tails), otherwise it is cut.
void addInto(Pcm& dest, const Pcm& src, std::size_t at, float gain, bool wrap);

struct Note {
    double beat;   // from the loop's start
    double beats;  // held
    double key;    // MIDI note number, 69 = A4
    float velocity = 1;
};
struct Part {
    Instrument instrument;
    std::vector<Note> notes;
    float gain = 1;
};
struct DrumHit {
    double beat;
    Drum drum;
    float velocity = 1;
};
struct Song {
    double bpm = 120;
    int beats = 32;
    std::vector<Part> parts;
    std::vector<DrumHit> drums;
    float drumGain = 1;
    bool loop = true;  // tails wrap round to the start; otherwise they are cut at the end
};

// Exactly beats × 60 / bpm seconds long.
Pcm renderSong(const Song& song, int sampleRate);
// Makes a loop of a sound rendered `overlap` frames longer than the loop: the extra tail
// is faded into the start, so the end runs into the start as the sound ran on.
Pcm closeLoop(Pcm longer, std::size_t overlap);

// Cuts leading and trailing samples quieter than the threshold.
Pcm trimSilence(Pcm pcm, float threshold);
// Exactly this long: a shorter clip is padded with silence after `leadIn` seconds of it,
// a longer one is cut with a short fade so that it ends without a click.
Pcm fitToLength(Pcm pcm, double seconds, double leadIn = 0);

}  // namespace bd
