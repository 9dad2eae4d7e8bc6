/*
 * Holds the fixed data of the levels: where each lies in the world, its road and speed cameras,
 * the conversations and the cut scenes. Each table is a static built on the first call and
 * returned by const reference, so callers share one copy that stays valid while the program runs.
 * Entries are known by their position, counted from 0, so inserting or reordering renumbers
 * everything after that point. The two origin functions keep the levels apart in one shared world.
 */
#include "content/LevelTables.h"

namespace bd {

namespace {
// City levels fill a grid five wide with 1500 between neighbours: n = 7 gives column 2, row 1, so
// (3000, 0, 1500). The integer division is intended. Rows 0 to 2 stay clear of the off-road row at
// z 4500, but n = 15 would land exactly on off-road level 0.
Vec3 cityOrigin(int n) {
    return {static_cast<float>(n % 5) * 1500.0f, 0, static_cast<float>(n / 5) * 1500.0f};
}
// A single row that never wraps, so more levels only extend it along x. The longest road here
// reaches 760 from its origin, well within the spacing of 1500.
Vec3 offRoadOrigin(int n) {
    return {static_cast<float>(n) * 1500.0f, 0, 4500.0f};
}
}  // namespace

// City streets meet at right angles; off-road tracks wind. Every piece of road is long
// enough for the warnings laid before its corner (tests/game/LevelTablesTest.cpp checks).
const std::vector<LevelLayout>& cityLevelLayouts() {
    // The number given to cityOrigin has to match the entry's position and be used once, or two
    // levels would lie on top of each other. Successive route points differ in x or in z but not
    // both, which makes the corners right angles. A camera's first number is measured along the
    // road: in City 1 the first piece is 220 long, so 300 is 80 into the second, at (80, 0, 220)
    // from the origin.
    static const std::vector<LevelLayout> levels = {
        {"City 1: Station Road",
         cityOrigin(0),
         {{0, 0, 0}, {0, 0, 220}, {160, 0, 220}, {160, 0, 440}, {60, 0, 440}, {60, 0, 600}},
         {{300, 60}}},
        {"City 2: Harbour Loop",
         cityOrigin(1),
         {{0, 0, 0}, {0, 0, 180}, {-150, 0, 180}, {-150, 0, 400}, {0, 0, 400}, {0, 0, 560}},
         {{420, 50}}},
        {"City 3: Market Square",
         cityOrigin(2),
         {{0, 0, 0}, {0, 0, 250}, {200, 0, 250}, {200, 0, 450}},
         {{330, 60}}},
        {"City 4: School Lane",
         cityOrigin(3),
         {{0, 0, 0}, {0, 0, 160}, {120, 0, 160}, {120, 0, 340}, {260, 0, 340}, {260, 0, 520}},
         {{380, 40}}},
        {"City 5: Ring Road",
         cityOrigin(4),
         {{0, 0, 0}, {0, 0, 200}, {-180, 0, 200}, {-180, 0, 380}, {-40, 0, 380}, {-40, 0, 620}},
         {{470, 60}, {780, 80}}},
        {"City 6: Hospital Drive",
         cityOrigin(5),
         {{0, 0, 0}, {0, 0, 300}, {150, 0, 300}, {150, 0, 520}},
         {{150, 60}}},
        {"City 7: Old Town",
         cityOrigin(6),
         {{0, 0, 0}, {0, 0, 170}, {170, 0, 170}, {170, 0, 330}, {330, 0, 330}, {330, 0, 560}},
         {{420, 50}}},
        {"City 8: Riverside",
         cityOrigin(7),
         {{0, 0, 0}, {0, 0, 240}, {-120, 0, 240}, {-120, 0, 480}, {-260, 0, 480}, {-260, 0, 640}},
         {{480, 60}}},
        {"City 9: Stadium Way",
         cityOrigin(8),
         {{0, 0, 0}, {0, 0, 200}, {140, 0, 200}, {140, 0, 420}, {-20, 0, 420}, {-20, 0, 600}},
         {{260, 60}, {450, 80}}},
        {"City 10: Airport Express",
         cityOrigin(9),
         {{0, 0, 0}, {0, 0, 260}, {180, 0, 260}, {180, 0, 500}, {40, 0, 500}, {40, 0, 660}},
         {{560, 60}}},
    };
    return levels;
}

const std::vector<LevelLayout>& offRoadLevelLayouts() {
    // Slanted pieces count with their true length when a camera is placed. In Off-road 1 the first
    // two pieces are 200 and about 169.7 long, so the camera at 450 stands about 80 into the
    // third, near (120, 0, 400).
    static const std::vector<LevelLayout> levels = {
        {"Off-road 1: Quarry Track",
         offRoadOrigin(0),
         {{0, 0, 0}, {0, 0, 200}, {120, 0, 320}, {120, 0, 520}, {-40, 0, 680}},
         {{450, 60}}},
        {"Off-road 2: Forest Pass",
         offRoadOrigin(1),
         {{0, 0, 0}, {0, 0, 180}, {-100, 0, 300}, {-100, 0, 500}, {60, 0, 640}},
         {{420, 50}}},
        {"Off-road 3: Hill Village",
         offRoadOrigin(2),
         {{0, 0, 0}, {0, 0, 220}, {150, 0, 340}, {150, 0, 560}},
         {{300, 40}}},
        {"Off-road 4: Lakeside",
         offRoadOrigin(3),
         {{0, 0, 0}, {0, 0, 160}, {-130, 0, 260}, {-130, 0, 460}, {-20, 0, 600}},
         {{400, 60}}},
        {"Off-road 5: Mountain Farm",
         offRoadOrigin(4),
         {{0, 0, 0}, {0, 0, 240}, {100, 0, 380}, {100, 0, 600}, {-60, 0, 760}},
         {{500, 80}}},
    };
    return levels;
}

const std::vector<std::vector<ConversationLine>>& conversations() {
    // The outer position is the level number, and the lines within a conversation are listed in
    // speaking order. Some texts describe their city level, so change both together: Talk5 speaks
    // of two cameras, and City 5 has two.
    static const std::vector<std::vector<ConversationLine>> lines = {
        {{"Talk1_Dispatch", 3.2, "Dispatch: Morning! Your first run goes to the station."},
         {"Talk1_Driver", 2.4, "Driver: Copy that. Passengers are waiting?"},
         {"Talk1_Dispatch2", 2.8, "Dispatch: The stop is full of them. Drive safe."}},
        {{"Talk2_Passenger", 3.0, "Passenger: Does this bus go past the harbour?"},
         {"Talk2_Driver", 2.2, "Driver: All the way round the loop."},
         {"Talk2_Passenger2", 2.6, "Passenger: Great. I'll get off at the end."}},
        {{"Talk3_Dispatch", 3.4, "Dispatch: Market day. The square is busy."},
         {"Talk3_Driver", 2.0, "Driver: I'll take it slow."},
         {"Talk3_Dispatch2", 3.0, "Dispatch: Mind the camera on the high street."},
         {"Talk3_Driver2", 1.6, "Driver: Will do."}},
        {{"Talk4_Child", 2.6, "Child: Are we there yet?"},
         {"Talk4_Driver", 2.8, "Driver: Two more corners and then the school."},
         {"Talk4_Teacher", 3.2, "Teacher: Everyone stay seated please."}},
        {{"Talk5_Dispatch", 3.0, "Dispatch: Ring road is clear this morning."},
         {"Talk5_Driver", 2.4, "Driver: Good. We're a little late."},
         {"Talk5_Dispatch2", 3.6, "Dispatch: Two cameras out there. Keep to the limits."}},
        {{"Talk6_Passenger", 3.0, "Passenger: I have an appointment at the hospital."},
         {"Talk6_Driver", 2.6, "Driver: You'll be right on time."},
         {"Talk6_Passenger2", 1.8, "Passenger: Thank you!"}},
        {{"Talk7_Tourist", 3.4, "Tourist: Is the old town far from here?"},
         {"Talk7_Driver", 2.6, "Driver: Not far. Enjoy the view."},
         {"Talk7_Tourist2", 2.2, "Tourist: The bridges are beautiful."}},
        {{"Talk8_Dispatch", 2.8, "Dispatch: The riverside stop is flooded with people."},
         {"Talk8_Driver", 2.0, "Driver: On my way."},
         {"Talk8_Dispatch2", 2.6, "Dispatch: Let them out carefully."}},
        {{"Talk9_Fan", 3.0, "Fan: Can't miss the kick-off!"},
         {"Talk9_Driver", 2.8, "Driver: Hold on. We'll make it."},
         {"Talk9_Fan2", 2.4, "Fan: Faster! But not too fast!"},
         {"Talk9_Driver2", 2.2, "Driver: Cameras on this road. Sorry."}},
        {{"Talk10_Traveller", 3.2, "Traveller: My flight leaves in an hour."},
         {"Talk10_Driver", 2.6, "Driver: Airport express. Straight there."},
         {"Talk10_Traveller2", 2.0, "Traveller: What a relief."}},
    };
    return lines;
}

const std::vector<CutSceneEntry>& cityCutScenes() {
    // The speed camera scenes have to stay at 2, 4 and 9, so new scenes belong at the end. There
    // are twelve scenes for ten levels: a scene's number is not a level number.
    static const std::vector<CutSceneEntry> scenes = {
        {"StationMorning", 8},       {"DepotDeparture", 14.5},     {"SpeedCameraFlash", 12.15},
        {"MarketCrowd", 19},         {"SpeedCameraPolice", 12.15}, {"SchoolRun", 25.8},
        {"RingRoadAerial", 20},      {"HospitalArrival", 10},      {"OldTownBridges", 17.77},
        {"SpeedCameraChase", 12.15}, {"RiversideFlood", 9},        {"StadiumLights", 10},
    };
    return scenes;
}

const std::vector<CutSceneEntry>& offRoadCutScenes() {
    // Numbered from 0 separately from the city list, so the same number means a different scene in
    // each.
    static const std::vector<CutSceneEntry> scenes = {
        {"ValleyOpening", 45},
        {"QuarryGate", 10},
        {"HillVillage", 10},
        {"MountainFarm", 10},
    };
    return scenes;
}

}  // namespace bd
