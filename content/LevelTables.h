#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace bd {

// The level tables of the gameplay scene. docs/levels.md says how to add or change a level.

struct SpeedCameraSpot {
    float along;       // metres from the route's start
    float limit = 60;  // km/h
};

// One level: where it lies, the road from the bus start points to the stop, and its speed
// cameras. Everything else of a level (start bays, markers, stop, passengers) is laid out
// from these by the scene builder.
struct LevelLayout {
    std::string name;  // the label of the level's passenger record
    Vec3 origin;       // world position of the level root
    // The road, relative to the origin. It starts at (0, 0, 0) running along +Z; the bus
    // bays and the walker's start point lie behind that.
    std::vector<Vec3> route;
    std::vector<SpeedCameraSpot> cameras;
};

const std::vector<LevelLayout>& cityLevelLayouts();
const std::vector<LevelLayout>& offRoadLevelLayouts();

// One spoken line of a level's conversation and its subtitle.
struct ConversationLine {
    std::string clip;
    double seconds;
    std::string subtitle;
};
// The conversations of city levels 0 to 9 (off-road level k plays those of city level k).
const std::vector<std::vector<ConversationLine>>& conversations();

// The cut scenes, by number: a name and how long it runs. City numbers 2, 4 and 9 are the
// speed cameras' scenes.
struct CutSceneEntry {
    std::string name;
    double seconds;
};
const std::vector<CutSceneEntry>& cityCutScenes();
const std::vector<CutSceneEntry>& offRoadCutScenes();

// Where the pieces of a level lie, relative to its origin and its road.
namespace layout {
inline constexpr float kBayBehindStart = 25;  // bus bays, this far behind the road's start
inline constexpr float kBaySpacing = 8;       // side by side, centred on the road
inline constexpr float kWalkerBehindStart = 38;
inline constexpr float kSaveJourneyAt = 30;
inline constexpr float kConversationAt = 60;
// The turn warning stands this far before its corner: docs/guidance-pause.md says why. It
// moves up to stand kTurnWarningPastJunction beyond the far edge of a junction of the road
// that lies inside that stretch, unless that leaves less than kTurnWarningShortest.
inline constexpr float kTurnWarningBefore = 55;
inline constexpr float kTurnWarningPastJunction = 6;
inline constexpr float kTurnWarningShortest = 30;
inline constexpr float kSpeedWarningBefore = 40;  // before each speed camera
inline constexpr float kDestinationBeforeEnd = 90;
inline constexpr float kLevelEndBeforeStop = 15;
inline constexpr float kStopBoxLength = 14;  // the box marked where the bus stands at the stop
inline constexpr float kFailZoneAside = 30;  // off-road: left of the road's longest piece
}  // namespace layout

}  // namespace bd
