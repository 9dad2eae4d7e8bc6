#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bd {

class Engine;
class LocalClock;
class Log;
class PreferenceStore;

// The one place that names what the game keeps between scenes and runs: the shared codes,
// every preference key, the keys built from a level index, the counting of a level
// towards its mode's progress and the stored form of the next free spin's time.

// The preference store of the running app.
PreferenceStore& prefs(Engine& engine);

// "Mode".
namespace mode {
inline constexpr int City = 1;
inline constexpr int OffRoad = 2;
}  // namespace mode

// "Wather".
namespace weather {
inline constexpr int Day = 1;
inline constexpr int Night = 2;
inline constexpr int Rain = 3;
inline constexpr int Snow = 4;
}  // namespace weather

// "MyControl". Anything but 0 and 1 is taken, and rewritten, as tilt.
namespace control {
inline constexpr int SteeringWheel = 0;
inline constexpr int TouchButtons = 1;
inline constexpr int Tilt = 2;
}  // namespace control

// Bus index 0 to 3, and the tags of the buses' trigger volumes in that order.
inline constexpr int kBusCount = 4;
inline constexpr std::array<std::string_view, kBusCount> kBusTags = {"BusOne", "BusTwo", "BusThree",
                                                                     "BusFour"};
// The bus index a trigger volume's tag names, or nothing for any other tag.
std::optional<int> busIndexOfTag(std::string_view tag);

// The level indices the gameplay code gives behaviour of their own.
inline constexpr int kCityLevels = 10;
inline constexpr int kOffRoadLevels = 5;

enum class LevelKind { None, PickUp, DropOff };
// Pick-up levels start on foot and end at a boarding stop; drop-off levels start in the bus
// driven last and end at an alighting stop; any other index has no kind.
LevelKind cityLevelKind(int levelIndex);
LevelKind offRoadLevelKind(int levelIndex);
LevelKind levelKind(int gameMode, int levelIndex);

namespace keys {
inline constexpr const char* Mode = "Mode";
inline constexpr const char* Wather = "Wather";
inline constexpr const char* MyControl = "MyControl";
inline constexpr const char* TotalCash = "TotalCash";
inline constexpr const char* Dimond = "Dimond";
inline constexpr const char* SelectedCharacter = "SelectedCharacter";
inline constexpr const char* SelectedVehicle = "SelectedVehicle";
inline constexpr const char* Driver = "driver";
inline constexpr const char* Intro = "Intro";
inline constexpr const char* CharachterBack = "CharachterBack";
inline constexpr const char* Profile = "profile";
inline constexpr const char* Privacy = "privacy";
inline constexpr const char* ProSave = "ProSave";
inline constexpr const char* Flag = "flag";
inline constexpr const char* Force = "force";
inline constexpr const char* Gender = "gender";
inline constexpr const char* Avatar = "avatar";
inline constexpr const char* NameFirst = "nameFirst";
inline constexpr const char* NameLast = "nameLast";
inline constexpr const char* Age = "Age";
inline constexpr const char* Sound = "sound";
inline constexpr const char* Music = "music";
inline constexpr const char* LevelProgress = "LevelProgress";
inline constexpr const char* LevelProgressTwo = "LevelProgressTwo";
inline constexpr const char* NextSpinTime = "NextSpinTime";
// The window game's own driving options (content/DrivingOptions.h): absent until the
// player changes one.
inline constexpr const char* SteeringFeel = "SteeringFeel";
inline constexpr const char* Traffic = "Traffic";

// Keys built from a level index: the prefix and the index in decimal, nothing between.
// Level indices are never negative where these are built; the callers check.
std::string currentLevel(int levelIndex);
std::string select(int levelIndex);
std::string currentLevelTwo(int levelIndex);
std::string selectTwo(int levelIndex);
std::string progressCountedLevelOne(int levelIndex);
std::string progressCountedLevelTwo(int levelIndex);
}  // namespace keys

// Counts a finished level towards its mode's progress, once per level: the first time, the
// progress grows by a tenth (never past 1), the level's marker key is written and the store
// is saved. True when it was counted now. A mode other than city and off-road, or a
// negative index, counts nothing and says so in the log.
bool countLevelTowardsProgress(PreferenceStore& store, Log& log, int gameMode, int levelIndex);

// "NextSpinTime": the decimal text of a signed 64-bit integer. Bits 0 to 61 hold an
// instant in 100-nanosecond ticks since 0001-01-01 (2^62 added when the count would be
// negative), bit 62 marks a UTC time in values with bit 63 clear, and bit 63 marks a
// local time stored as its UTC instant, which is the only form the game writes. Storing
// the instant keeps a countdown right across a change of the device's time zone.
namespace spintime {
inline constexpr std::int64_t kTwoTo62 = std::int64_t{1} << 62;

// The stored integer for a local date-time, with the zone offset in force then.
std::int64_t encode(std::int64_t localTicks, std::int64_t offsetTicks);
// The same, with the offset the clock's zone has at that local time.
std::int64_t encodeLocal(std::int64_t localTicks, const LocalClock& clock);

enum class Status { Ok, NotAnInteger, OutOfRange };
struct Reading {
    Status status = Status::Ok;
    std::int64_t localTicks = 0;  // the local date-time, when the status is Ok
};
// Reads the stored text back as a local date-time of the clock's zone. Text that is not a
// whole number in 64 bits, or a date-time outside 0001-01-01 to 9999-12-31, is no time.
Reading decode(std::string_view text, const LocalClock& clock);
}  // namespace spintime

// The next free spin's local time, or nothing when the spin is available now: the key is
// absent, or it holds a value that is no time (then a warning is logged and the stored
// text is left as it is, to be replaced by the next spin).
std::optional<std::int64_t> readNextSpinTime(const PreferenceStore& store, const LocalClock& clock,
                                             Log& log);
// Stores the local date-time of the next free spin.
void writeNextSpinTime(PreferenceStore& store, const LocalClock& clock, std::int64_t localTicks);

}  // namespace bd
