/*
 * Writes three tunes as lists of timed notes and drum hits, and renders the one asked for into
 * samples. A theme sets its tempo and length, fills its parts through the shared helpers and then
 * gathers parts and drums into a Song. Times are in beats from the start of the song, four to a
 * bar, and keys are MIDI numbers. Each tune plays its four chords four times, 4 x 4 x 4 = 64
 * beats, so a change to the bars or repeats needs song.beats changed with it.
 */
#include "content/sounds/Music.h"

#include <vector>

#include "content/sounds/Effects.h"
#include "platform/media/Synth.h"

namespace bd {

namespace {

// A chord as MIDI keys from its root: major or minor triad.
std::vector<double> triad(double root, bool minor) {
    return {root, root + (minor ? 3 : 4), root + 7};
}

struct Bar {
    double root;  // MIDI key of the chord's root, in the octave below middle C
    bool minor;
};

// Chords held through each bar, one voice a note, for a pad.
void padChords(Part& pad, const std::vector<Bar>& bars, int repeats, float velocity) {
    for (int r = 0; r < repeats; ++r) {
        for (std::size_t b = 0; b < bars.size(); ++b) {
            // The bar's first beat: with four bars, the third bar (b = 2) of the second pass (r =
            // 1) starts at (4 + 2) * 4 = 24.
            const double at = (r * static_cast<double>(bars.size()) + b) * 4;
            for (double k : triad(bars[b].root + 12, bars[b].minor)) {
                // Held for 3.9 of the 4 beats, so a chord is let go just before the next one
                // starts.
                pad.notes.push_back({at, 3.9, k, velocity});
            }
        }
    }
}

// The chord broken into steps of `step` beats, up and down.
void arpeggio(Part& arp, const std::vector<Bar>& bars, int repeats, double step, double octave) {
    for (int r = 0; r < repeats; ++r) {
        for (std::size_t b = 0; b < bars.size(); ++b) {
            const double at = (r * static_cast<double>(bars.size()) + b) * 4;
            auto keys = triad(bars[b].root + octave, bars[b].minor);
            // The root an octave up is the fourth key, which index 3 in the order below needs.
            // From root 72, major, the steps run 72, 76, 79, 84, 79, 76, 72, 76.
            keys.push_back(keys[0] + 12);
            const int order[] = {0, 1, 2, 3, 2, 1, 0, 1};
            int i = 0;
            // The small margin stops rounding in the summed steps from adding one more note on the
            // next bar's first beat. A step of 0.5 gives eight notes, once through the order.
            for (double t = 0; t < 4 - 1e-9; t += step, ++i) {
                arp.notes.push_back({at + t, step * 0.8, keys[order[i % 8]], i % 2 ? 0.6f : 0.8f});
            }
        }
    }
}

// The root on the given beats of every bar.
void bassLine(Part& bass, const std::vector<Bar>& bars, int repeats, std::vector<double> beats,
              double length) {
    for (int r = 0; r < repeats; ++r) {
        for (std::size_t b = 0; b < bars.size(); ++b) {
            const double at = (r * static_cast<double>(bars.size()) + b) * 4;
            for (std::size_t i = 0; i < beats.size(); ++i) {
                // An octave below the chord's root, with the fifth above it on the fourth entry of
                // the beats. In the city tune that entry is beat 2, so a G bar (43) plays 31 and
                // then 38 there. A list of fewer than four beats stays on the root.
                const double key = bars[b].root - 12 + (i % 4 == 3 ? 7 : 0);
                bass.notes.push_back({at + beats[i], length, key, i == 0 ? 1.0f : 0.8f});
            }
        }
    }
}

// Lays the notes end to end from beat `from`; each sounds for nine tenths of its beats, which
// parts repeated keys. A key of 0 or less is a rest: nothing is added, but the time still moves
// on.
void melody(Part& lead, double from, const std::vector<std::pair<double, double>>& keysAndBeats) {
    double at = from;
    for (const auto& [key, beats] : keysAndBeats) {
        if (key > 0) lead.notes.push_back({at, beats * 0.9, key, 0.9f});
        at += beats;
    }
}

// Kicks fall on each beat when fourOnFloor is set, otherwise on the first and third with a softer
// one at 2.5. The snare, on the second and fourth beats, waits for bar snareFromBar, counted from
// 0.
void drumBeat(Song& song, int bars, double hatStep, bool fourOnFloor, int snareFromBar) {
    for (int bar = 0; bar < bars; ++bar) {
        const double at = bar * 4.0;
        for (double b = 0; b < 4; b += fourOnFloor ? 1 : 2)
            song.drums.push_back({at + b, Drum::Kick, 1});
        if (!fourOnFloor) song.drums.push_back({at + 2.5, Drum::Kick, 0.7f});
        if (bar >= snareFromBar) {
            song.drums.push_back({at + 1, Drum::Snare, 0.8f});
            song.drums.push_back({at + 3, Drum::Snare, 0.8f});
        }
        for (double b = 0; b < 4; b += hatStep) {
            // Hats on whole beats are louder than those between. The exact comparison works for
            // steps such as 0.5 and 1, whose sums are held exactly.
            song.drums.push_back({at + b, Drum::Hat, b == static_cast<int>(b) ? 0.5f : 0.3f});
        }
    }
}

// The menu: an easy tune over C, A minor, F and G, the beat coming in halfway.
Song menuTheme() {
    Song song;
    song.bpm = 96;
    song.beats = 64;
    const std::vector<Bar> bars = {{48, false}, {45, true}, {41, false}, {43, false}};
    Part pad{{Wave::Saw, {0.4, 0.5, 0.7, 0.6}, 1600, 10}, {}, 0.16f};
    Part arp{{Wave::Triangle, {0.005, 0.2, 0.3, 0.15}}, {}, 0.22f};
    Part bass{{Wave::Sine, {0.01, 0.3, 0.6, 0.2}}, {}, 0.5f};
    Part lead{{Wave::Triangle, {0.02, 0.2, 0.6, 0.25}, 0, 0, 5, 12}, {}, 0.3f};
    padChords(pad, bars, 4, 0.8f);
    arpeggio(arp, bars, 4, 0.5, 24);
    bassLine(bass, bars, 4, {0, 2}, 1.8);
    const std::vector<std::pair<double, double>> tune = {
        {76, 1}, {79, 1}, {81, 1.5}, {79, 0.5}, {76, 1}, {72, 1}, {74, 2},
        {72, 1}, {74, 1}, {76, 1.5}, {74, 0.5}, {71, 2}, {67, 2},
    };
    // The tune's lengths add up to 16 beats, so it ends at 48, where the second one starts; that
    // one also lasts 16 and ends with the song at 64.
    melody(lead, 32, tune);
    melody(lead, 48,
           {{76, 1},
            {79, 1},
            {84, 2},
            {83, 1},
            {81, 1},
            {79, 2},
            {77, 1},
            {76, 1},
            {74, 1},
            {71, 1},
            {72, 4}});
    song.parts = {pad, arp, bass, lead};
    drumBeat(song, 16, 1, false, 8);
    // Softens the kicks of the first eight bars to 0.5, the extra one at 2.5 included. Beat 32 is
    // also where bar 8 brings in the snare and the lead enters, so these three starting points
    // should move together.
    for (std::size_t i = 0; i < song.drums.size(); ++i) {
        if (song.drums[i].beat < 32 && song.drums[i].drum == Drum::Kick)
            song.drums[i].velocity = 0.5f;
    }
    song.drumGain = 0.35f;
    return song;
}

// The city: a bright, busy groove in G: G, D, E minor, C.
Song cityDrive() {
    Song song;
    song.bpm = 120;
    song.beats = 64;
    const std::vector<Bar> bars = {{43, false}, {50, false}, {40, true}, {48, false}};
    Part keys{{Wave::Square, {0.005, 0.15, 0.4, 0.1}, 2400}, {}, 0.12f};
    Part bass{{Wave::Saw, {0.005, 0.12, 0.6, 0.05}, 700}, {}, 0.45f};
    Part lead{{Wave::Square, {0.01, 0.1, 0.7, 0.1}, 3000, 0, 6, 10}, {}, 0.16f};
    arpeggio(keys, bars, 4, 0.5, 24);
    bassLine(bass, bars, 4, {0, 0.5, 1.5, 2, 2.5, 3.5}, 0.4);
    // Fills beats 16 to 32. The lead then rests until its second tune at 48, which runs to the end
    // of the song at 64.
    melody(lead, 16,
           {{79, 1},
            {81, 0.5},
            {83, 1.5},
            {81, 1},
            {78, 2},
            {74, 2},
            {76, 1},
            {79, 1},
            {83, 2},
            {84, 1},
            {83, 1},
            {79, 2}});
    melody(lead, 48,
           {{86, 1},
            {83, 1},
            {81, 1},
            {79, 1},
            {78, 1},
            {79, 1},
            {81, 2},
            {79, 1},
            {76, 1},
            {74, 1},
            {72, 1},
            {74, 2},
            {71, 2}});
    song.parts = {keys, bass, lead};
    drumBeat(song, 16, 0.5, true, 0);
    song.drumGain = 0.4f;
    return song;
}

// Off-road: a heavier, swinging riff in E minor: E minor, G, D, A.
Song offRoadDrive() {
    Song song;
    song.bpm = 104;
    song.beats = 64;
    const std::vector<Bar> bars = {{40, true}, {43, false}, {38, false}, {45, false}};
    // Power chords: root and fifth through a darker filter.
    Part guitar{{Wave::Saw, {0.005, 0.2, 0.5, 0.1}, 1400, 12}, {}, 0.14f};
    Part bass{{Wave::Square, {0.005, 0.2, 0.6, 0.08}, 500}, {}, 0.4f};
    Part lead{{Wave::Saw, {0.03, 0.2, 0.6, 0.2}, 2200, 8, 5, 15}, {}, 0.13f};
    for (int r = 0; r < 4; ++r) {
        for (std::size_t b = 0; b < bars.size(); ++b) {
            const double at = (r * 4.0 + static_cast<double>(b)) * 4;
            // Five hits a bar, the first the loudest. In the opening bar, root 40, each sounds 52
            // and 59; with no third in it, the chord is the same for major and minor.
            for (double hit : {0.0, 0.75, 1.5, 2.5, 3.0}) {
                for (double k : {bars[b].root + 12, bars[b].root + 19}) {
                    guitar.notes.push_back({at + hit, 0.5, k, hit == 0 ? 1.0f : 0.7f});
                }
            }
        }
    }
    // The fourth entry, 2.5, takes the fifth, so the bass moves off the root on the guitar's
    // fourth hit.
    bassLine(bass, bars, 4, {0, 0.75, 1.5, 2.5, 3.0, 3.5}, 0.5);
    melody(lead, 32,
           {{64, 1.5},
            {67, 0.5},
            {69, 2},
            {71, 1},
            {74, 1},
            {71, 2},
            {69, 1.5},
            {67, 0.5},
            {66, 2},
            {64, 4}});
    melody(lead, 48,
           {{76, 2}, {74, 1}, {71, 1}, {69, 2}, {67, 2}, {66, 1}, {67, 1}, {69, 2}, {64, 4}});
    song.parts = {guitar, bass, lead};
    drumBeat(song, 16, 1, false, 0);
    song.drumGain = 0.45f;
    return song;
}

}  // namespace

// These names must match the ones makeMusic handles, since GameSounds uses this test to say which
// clips it knows and which of them loop.
bool isMusic(const std::string& clip) {
    return clip == "MenuTheme" || clip == "CityDrive" || clip == "OffRoadDrive";
}

// Composes and renders afresh on each call and keeps nothing. An unknown name gives an empty
// result, which lets GameSounds go on to the voices and effects.
std::optional<Pcm> makeMusic(const std::string& clip) {
    Song song;
    if (clip == "MenuTheme") {
        song = menuTheme();
    } else if (clip == "CityDrive") {
        song = cityDrive();
    } else if (clip == "OffRoadDrive") {
        song = offRoadDrive();
    } else {
        return std::nullopt;
    }
    Pcm pcm = renderSong(song, kEffectRate);
    // Music sits under the voices and the effects.
    normalize(pcm, 0.6f);
    return pcm;
}

}  // namespace bd
