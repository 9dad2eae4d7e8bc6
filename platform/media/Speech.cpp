/*
 * Turns text into samples through espeak-ng, or refuses with a reason when built without it. A
 * request sets the voice and its parameters on the one shared synthesiser, then runs a synchronous
 * synthesis whose callback appends blocks to the caller's vector. Fitting speech to a length
 * repeats this at rising rates, then pads or cuts the result.
 */
#include "platform/media/Speech.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/media/Synth.h"

#if BUSDRIVE_HAS_SPEECH
#include <espeak-ng/speak_lib.h>
#endif

namespace bd {

#if BUSDRIVE_HAS_SPEECH
namespace {

// espeak-ng keeps one synthesiser per process: started once, stopped at exit.
struct Synthesiser {
    int sampleRate = 0;
    Synthesiser() {
        // espeak_Initialize returns the sample rate, or a negative value on failure, so a positive
        // rate doubles as the sign that it started. DONT_EXIT keeps missing data from ending the
        // process.
        sampleRate =
            espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (sampleRate > 0) espeak_SetSynthCallback(&Synthesiser::collect);
    }
    ~Synthesiser() {
        if (sampleRate > 0) espeak_Terminate();
    }
    // The vector handed to espeak_Synth comes back through the events. The last call has a null
    // wav. Dividing by 32768 maps 16384 to 0.5, and returning 0 lets synthesis go on.
    static int collect(short* wav, int count, espeak_EVENT* events) {
        auto* out = static_cast<std::vector<float>*>(events ? events->user_data : nullptr);
        if (out && wav) {
            for (int i = 0; i < count; ++i) out->push_back(static_cast<float>(wav[i]) / 32768.0f);
        }
        return 0;
    }
};

Synthesiser& synthesiser() {
    static Synthesiser s;
    return s;
}

}  // namespace

bool Speech::available(std::string* why) {
    if (synthesiser().sampleRate > 0) return true;
    if (why) *why = "espeak-ng could not start (is espeak-ng-data installed?)";
    return false;
}

std::optional<Pcm> Speech::speak(const std::string& text, const SpeechVoice& voice,
                                 int wordsPerMinute, std::string* why) {
    if (!available(why)) return std::nullopt;
    if (espeak_SetVoiceByName(voice.name.c_str()) != EE_OK) {
        if (why) *why = "espeak-ng has no voice " + voice.name;
        return std::nullopt;
    }
    // These settings stay in the shared synthesiser between calls, so all three are set each time.
    espeak_SetParameter(espeakRATE, std::clamp(wordsPerMinute, 80, 450), 0);
    espeak_SetParameter(espeakPITCH, std::clamp(voice.pitch, 0, 100), 0);
    espeak_SetParameter(espeakRANGE, std::clamp(voice.range, 0, 100), 0);
    std::vector<float> samples;
    // The size counts the closing zero. Synchronous output means the local vector is filled by the
    // time this returns.
    const espeak_ERROR result = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                             espeakCHARS_UTF8, nullptr, &samples);
    if (result != EE_OK) {
        if (why) *why = "espeak-ng could not speak \"" + text + "\"";
        return std::nullopt;
    }
    Pcm pcm;
    pcm.sampleRate = synthesiser().sampleRate;
    pcm.samples = std::move(samples);
    return pcm;
}

#else

bool Speech::available(std::string* why) {
    if (why) *why = "this build has no speech synthesiser (espeak-ng)";
    return false;
}

std::optional<Pcm> Speech::speak(const std::string&, const SpeechVoice&, int, std::string* why) {
    available(why);
    return std::nullopt;
}

#endif

std::optional<Pcm> speakWithin(const std::string& text, const SpeechVoice& voice, double seconds,
                               std::string* why) {
    constexpr int kNaturalRate = 165;
    constexpr double kLeadIn = 0.04, kTail = 0.08;
    // The floor of 0.1 s keeps the division below from meeting zero or a negative room.
    const double room = std::max(seconds - kLeadIn - kTail, 0.1);
    int rate = kNaturalRate;
    std::optional<Pcm> spoken;
    // Speaking time is close to inverse in the rate, but not quite: a few tries settle it.
    for (int attempt = 0; attempt < 5; ++attempt) {
        spoken = Speech::speak(text, voice, rate, why);
        if (!spoken) return std::nullopt;
        *spoken = trimSilence(std::move(*spoken), 0.004f);
        const double length = spoken->seconds();
        if (length <= room || rate >= 450) break;
        // With 1.88 s of room, 2.35 s spoken at 165 gives 165 × 1.25 × 1.03, rounded up to 213.
        // The extra 3% makes up for speech shrinking less than the rate suggests.
        rate = std::min(450, static_cast<int>(std::ceil(rate * length / room * 1.03)));
    }
    // Speech may still be too long after five tries or at 450; it is then cut here.
    return fitToLength(std::move(*spoken), seconds, kLeadIn);
}

}  // namespace bd
