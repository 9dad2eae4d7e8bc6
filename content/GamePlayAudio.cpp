/*
 * Creates the sound sources of the gameplay scene under one "Audio" root and hands their addresses
 * to the GameManager. Single sounds go into its pointer fields; horns, spoken lines and subtitles
 * are appended to its lists, where the position is the index. The spoken lines come from the
 * conversations table and hang under a child object of their own.
 */
#include <array>

#include "Scripts/GameManager.h"
#include "content/GamePlayParts.h"
#include "content/LevelTables.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/media/SoundSource.h"

namespace bd {

// Run once per GameManager: the lists are appended to and not cleared, so a second run would
// double the horns and the lines.
void buildAudio(GamePlayBuild& build) {
    GameManager& gm = build.gm;
    SceneObject& audio = build.scene.createRoot("Audio");

    // The modes' music loops while driving; the intro starts it.
    gm.BgOne = &addSound(audio, "BgOne", "CityDrive", 142.0, true);
    gm.BG = &addSound(audio, "BG", "OffRoadDrive", 156.0, true);

    struct Clip {
        // The address of the GameManager's pointer, so the loop below can fill the member itself
        // through the table.
        SoundSource** field;
        const char* name;
        const char* clip;
        double seconds;
    };
    const Clip clips[] = {
        {&gm.doorSound, "doorSound", "DoorPneumatic", 1.4},
        {&gm.turnRight, "turnRight", "VoiceTurnRight", 1.8},
        {&gm.turnLeft, "turnLeft", "VoiceTurnLeft", 1.7},
        {&gm.reachDestination, "reachDestination", "VoiceDestinationAhead", 2.3},
        {&gm.arriveDestination, "arriveDestination", "VoiceArrived", 2.6},
        {&gm.excellentDrive, "excellentDrive", "VoiceExcellentDrive", 2.1},
        {&gm.passengerWaiting, "passengerWaiting", "VoicePassengersWaiting", 3.1},
        {&gm.saveJourney, "saveJourney", "VoiceSafeJourney", 2.4},
        {&gm.arrivalBell, "arrivalBell", "StopBell", 1.2},
        {&gm.victorySound, "victorySound", "VictoryJingle", 3.6},
        {&gm.pictureCapture, "pictureCapture", "CameraClick", 0.5},
        {&gm.speedLimit, "speedLimit", "VoiceSpeedLimit", 2.0},
    };
    for (const Clip& c : clips) *c.field = &addSound(audio, c.name, c.clip, c.seconds);

    const std::array<double, 3> hornLengths = {0.9, 1.3, 0.7};
    for (std::size_t h = 0; h < hornLengths.size(); ++h) {
        // The list counts from 0 and the clips from 1: h = 0 gives entry 0 the clip "Horn1". The
        // interface binds its horn buttons to PlayHorn with 0 to 2, so the count here has to cover
        // those.
        gm.horns.push_back(&addSound(audio, entryName("horns", static_cast<int>(h)),
                                     "Horn" + std::to_string(h + 1), hornLengths[h]));
    }

    // One list of lines and one of subtitles per city level 0 to 9.
    struct Route {
        const char* lines;
        // References to the GameManager's own lists, so appending through a Route fills them
        // directly.
        std::vector<SoundSource*>& sounds;
        std::vector<std::string>& subtitles;
    };
    const std::array<Route, 10> routes = {{
        {"levelOne", gm.levelOne, gm.textOne},
        {"levelTwo", gm.levelTwo, gm.textTwo},
        {"levelThree", gm.levelThree, gm.textThree},
        {"levelFour", gm.levelFour, gm.textFour},
        {"levelFive", gm.levelFive, gm.textFive},
        {"levelSix", gm.levelSix, gm.textSix},
        {"levelSeven", gm.levelSeven, gm.textSeven},
        {"levelEight", gm.levelEight, gm.textEight},
        {"levelNine", gm.levelNine, gm.textNine},
        {"levelTen", gm.levelTen, gm.textTen},
    }};
    SceneObject& talk = addObject(audio, "Conversations");
    const auto& spoken = conversations();
    // Stops at the shorter of the two tables; a level without a conversation keeps its lists as
    // they were.
    for (std::size_t n = 0; n < routes.size() && n < spoken.size(); ++n) {
        for (std::size_t i = 0; i < spoken[n].size(); ++i) {
            const ConversationLine& line = spoken[n][i];
            routes[n].sounds.push_back(&addSound(
                talk, entryName(routes[n].lines, static_cast<int>(i)), line.clip, line.seconds));
            // Appended in the same step as the sound, so entry i of both lists belongs to the same
            // line.
            routes[n].subtitles.push_back(line.subtitle);
        }
    }
}

}  // namespace bd
