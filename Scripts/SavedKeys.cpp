/*
 * Maps tags and level indices to codes and keys, counts level progress, and converts the next
 * spin's time to and from its stored text. Progress is guarded by a marker for each mode and
 * level, checked before the total is raised. The spin time passes through encodeLocal on its way
 * to the store and through decode on its way back; the two must agree on the bit layout, or times
 * already stored would be misread.
 */
#include "Scripts/SavedKeys.h"

#include <algorithm>
#include <charconv>

#include "platform/core/Engine.h"
#include "platform/core/LocalClock.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

namespace bd {

PreferenceStore& prefs(Engine& engine) {
    return engine.service<PreferenceStore>();
}

std::optional<int> busIndexOfTag(std::string_view tag) {
    for (int b = 0; b < kBusCount; ++b) {
        // The match is exact, and the position in kBusTags is the result: "BusThree" gives 2.
        if (kBusTags[static_cast<std::size_t>(b)] == tag) return b;
    }
    return std::nullopt;
}

LevelKind cityLevelKind(int levelIndex) {
    // The range test must come first: -1 % 2 is -1, which would pass for a drop-off. City index 9
    // is the last drop-off, and 10 has no kind.
    if (levelIndex < 0 || levelIndex >= kCityLevels) return LevelKind::None;
    return levelIndex % 2 == 0 ? LevelKind::PickUp : LevelKind::DropOff;
}

LevelKind offRoadLevelKind(int levelIndex) {
    if (levelIndex < 0 || levelIndex >= kOffRoadLevels) return LevelKind::None;
    return levelIndex % 2 == 0 ? LevelKind::PickUp : LevelKind::DropOff;
}

LevelKind levelKind(int gameMode, int levelIndex) {
    // The same index can differ by mode: 7 is a drop-off in the city but None off-road, where
    // indices end at 4.
    if (gameMode == mode::City) return cityLevelKind(levelIndex);
    if (gameMode == mode::OffRoad) return offRoadLevelKind(levelIndex);
    return LevelKind::None;
}

namespace keys {
std::string currentLevel(int levelIndex) {
    return "CurrentLevel" + std::to_string(levelIndex);
}
std::string select(int levelIndex) {
    return "Select" + std::to_string(levelIndex);
}
std::string currentLevelTwo(int levelIndex) {
    return "CurrentLevelTwo" + std::to_string(levelIndex);
}
std::string selectTwo(int levelIndex) {
    return "SelectTwo" + std::to_string(levelIndex);
}
std::string progressCountedLevelOne(int levelIndex) {
    return "ProgressCounted_LevelOne_" + std::to_string(levelIndex);
}
std::string progressCountedLevelTwo(int levelIndex) {
    return "ProgressCounted_LevelTwo_" + std::to_string(levelIndex);
}
}  // namespace keys

bool countLevelTowardsProgress(PreferenceStore& store, Log& log, int gameMode, int levelIndex) {
    if (gameMode != mode::City && gameMode != mode::OffRoad) {
        log.warning("Progress: mode " + std::to_string(gameMode) +
                    " is neither city nor off-road; no level is counted");
        return false;
    }
    if (levelIndex < 0) {
        log.warning("Progress: level index " + std::to_string(levelIndex) +
                    " is not a level; nothing is counted");
        return false;
    }
    const bool city = gameMode == mode::City;
    const std::string marker = city ? keys::progressCountedLevelOne(levelIndex)
                                    : keys::progressCountedLevelTwo(levelIndex);
    // The marker makes a replayed level return here before the progress is touched. City and
    // off-road markers differ, so index 3 can count once in each mode.
    if (store.hasKey(marker)) return false;
    const char* progressKey = city ? keys::LevelProgress : keys::LevelProgressTwo;
    // A missing total starts at 0, so the first level gives 0.1; a stored 0.95 becomes 1, not
    // 1.05.
    const float progress = std::clamp(store.getFloat(progressKey, 0.0f) + 0.1f, 0.0f, 1.0f);
    store.setFloat(progressKey, progress);
    store.setInt(marker, 1);
    // One save follows both writes, so the new total and its marker are saved together.
    store.save();
    return true;
}

namespace spintime {
namespace {
constexpr std::uint64_t kLocalBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kTickBits = (std::uint64_t{1} << 62) - 1;

// Optional leading minus, then digits only, and it must fit in 64 bits.
std::optional<std::int64_t> parseStored(std::string_view text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    // A minus is normal here: encode sets bit 63, which makes the stored integer negative.
    const char* digits = !text.empty() && *begin == '-' ? begin + 1 : begin;
    if (digits == end) return std::nullopt;
    if (!std::all_of(digits, end, [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    std::int64_t value = 0;
    const auto [stop, ec] = std::from_chars(begin, end, value);
    // Text made only of digits can still exceed 64 bits, which from_chars reports through ec.
    if (ec != std::errc() || stop != end) return std::nullopt;
    return value;
}
}  // namespace

std::int64_t encode(std::int64_t localTicks, std::int64_t offsetTicks) {
    std::int64_t utc = localTicks - offsetTicks;
    // Local 01:00 on the first day with an offset of +2 hours gives minus one hour, stored as 2^62
    // less one hour. This keeps bits 62 and 63 free of the count's sign.
    if (utc < 0) utc += kTwoTo62;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(utc) | kLocalBit);
}

std::int64_t encodeLocal(std::int64_t localTicks, const LocalClock& clock) {
    // The clock knows offsets by UTC instant: find the instant this local time names.
    const std::int64_t guess = localTicks - clock.offsetTicksAt(localTicks);
    // The first lookup treats the local time as if it were UTC, so near a zone change it may find
    // the offset from the other side. The offset stored is the one in force at the guessed
    // instant.
    return encode(localTicks, clock.offsetTicksAt(guess));
}

Reading decode(std::string_view text, const LocalClock& clock) {
    const std::optional<std::int64_t> stored = parseStored(text);
    if (!stored) return {Status::NotAnInteger, 0};
    const auto bits = static_cast<std::uint64_t>(*stored);
    // The mask drops bits 62 and 63. With bit 63 clear, the remaining count is taken as the local
    // time with no offset added.
    std::int64_t local = static_cast<std::int64_t>(bits & kTickBits);
    if (bits & kLocalBit) {
        std::int64_t utc = local;
        // A count within a day of the ceiling was a negative count written with 2^62 added.
        if (utc > kTwoTo62 - calendar::kTicksPerDay) utc -= kTwoTo62;
        local = utc + clock.offsetTicksAt(utc);
        // At UTC 0 with an offset of -5 hours the sum is minus five hours, which becomes 19:00 on
        // the first day instead of being out of range.
        if (local < 0) local += calendar::kTicksPerDay;
    }
    if (local < 0 || local > calendar::kMaxTicks) return {Status::OutOfRange, 0};
    return {Status::Ok, local};
}
}  // namespace spintime

std::optional<std::int64_t> readNextSpinTime(const PreferenceStore& store, const LocalClock& clock,
                                             Log& log) {
    if (!store.hasKey(keys::NextSpinTime)) return std::nullopt;
    const std::string text = store.getString(keys::NextSpinTime);
    const spintime::Reading reading = spintime::decode(text, clock);
    switch (reading.status) {
        case spintime::Status::Ok:
            return reading.localTicks;
        case spintime::Status::NotAnInteger:
            log.warning("\"NextSpinTime\" holds \"" + text +
                        "\", which is not a whole number; the spin is available now");
            return std::nullopt;
        case spintime::Status::OutOfRange:
            log.warning("\"NextSpinTime\" holds \"" + text +
                        "\", a time outside 0001-01-01 to 9999-12-31; the spin is available now");
            return std::nullopt;
    }
    // Each status returns above; this return covers a value outside the enumeration.
    return std::nullopt;
}

void writeNextSpinTime(PreferenceStore& store, const LocalClock& clock, std::int64_t localTicks) {
    store.setString(keys::NextSpinTime, std::to_string(spintime::encodeLocal(localTicks, clock)));
}

}  // namespace bd
