#include "content/sounds/Voices.h"

#include <map>

#include "content/LevelTables.h"

namespace bd {

SpeechVoice speakerVoice(const std::string& speaker) {
    // Each of the people who talk sounds like someone else: accent, voice and pitch.
    static const std::map<std::string, SpeechVoice> cast = {
        {"Driver", {"en+m3", 40, 45}},
        {"Dispatch", {"en-us+f3", 55, 60}},
        {"Passenger", {"en-gb-x-rp+f2", 60, 60}},
        {"Child", {"en-us+f4", 90, 80}},
        {"Teacher", {"en-gb-scotland+f5", 50, 55}},
        {"Tourist", {"en-us+m5", 55, 70}},
        {"Fan", {"en-gb-x-gbclan+m2", 65, 90}},
        {"Traveller", {"en-029+f2", 45, 50}},
    };
    if (auto found = cast.find(speaker); found != cast.end()) return found->second;
    return cast.at("Driver");
}

std::optional<VoiceLine> voiceLineOf(const std::string& clip) {
    // The guidance speaks in one calm voice of its own, as a navigation voice does.
    static const SpeechVoice guide{"en-gb-x-rp+f3", 50, 40};
    static const std::map<std::string, std::string> instructions = {
        {"VoiceTurnRight", "Turn right ahead."},
        {"VoiceTurnLeft", "Turn left ahead."},
        {"VoiceDestinationAhead", "Your destination is ahead."},
        {"VoiceArrived", "You have arrived at your stop."},
        {"VoiceExcellentDrive", "Excellent drive!"},
        {"VoicePassengersWaiting", "Passengers are waiting at the stop."},
        {"VoiceSafeJourney", "Have a safe journey."},
        {"VoiceSpeedLimit", "Mind the speed limit."},
    };
    if (auto found = instructions.find(clip); found != instructions.end()) {
        return VoiceLine{found->second, guide};
    }
    for (const auto& level : conversations()) {
        for (const ConversationLine& line : level) {
            if (line.clip != clip) continue;
            // "Speaker: words": the name picks the voice, the words are spoken.
            const std::size_t colon = line.subtitle.find(':');
            if (colon == std::string::npos) return VoiceLine{line.subtitle, speakerVoice("")};
            std::string words = line.subtitle.substr(colon + 1);
            words.erase(0, words.find_first_not_of(' '));
            return VoiceLine{words, speakerVoice(line.subtitle.substr(0, colon))};
        }
    }
    return std::nullopt;
}

}  // namespace bd
