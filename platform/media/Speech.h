#pragma once

#include <optional>
#include <string>

#include "platform/media/Pcm.h"

namespace bd {

// Speech from text through espeak-ng, for voices the content has no recordings of. Built
// without the synthesiser (or without its data on the machine) it speaks nothing and says
// why, so a caller plays on silently.
struct SpeechVoice {
    std::string name = "en";  // an espeak-ng voice, "en-us+f3" style (language+variant)
    int pitch = 50;           // 0 to 100
    int range = 50;           // pitch range, 0 monotone to 100
};

class Speech {
  public:
    // Whether speech can be made here; the first call starts the synthesiser.
    static bool available(std::string* why = nullptr);
    // The text spoken at this many words a minute (80 to 450), as the synthesiser's own
    // sample rate gives it; nothing, with the reason, when it cannot speak.
    static std::optional<Pcm> speak(const std::string& text, const SpeechVoice& voice,
                                    int wordsPerMinute, std::string* why = nullptr);
};

// The text spoken into exactly `seconds`: at a natural rate when it fits, faster until it
// does (up to the synthesiser's limit, past which the end is faded off), then padded with
// silence so that whatever is timed to the clip's length stays as it is.
std::optional<Pcm> speakWithin(const std::string& text, const SpeechVoice& voice, double seconds,
                               std::string* why = nullptr);

}  // namespace bd
