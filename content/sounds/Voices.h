#pragma once

#include <optional>
#include <string>

#include "platform/media/Speech.h"

namespace bd {

// What a voice clip says and who says it: the guidance's instructions, and every line of
// the levels' conversations (spoken from the subtitle, without the speaker's name, in the
// speaker's own voice).
struct VoiceLine {
    std::string text;
    SpeechVoice voice;
};

std::optional<VoiceLine> voiceLineOf(const std::string& clip);

// The voice a conversation's speaker ("Driver", "Dispatch" ...) talks in; a speaker not in
// the cast gets the driver's.
SpeechVoice speakerVoice(const std::string& speaker);

}  // namespace bd
