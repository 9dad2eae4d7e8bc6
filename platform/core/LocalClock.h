#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Time.h"

namespace bd {

// Calendar time in 100-nanosecond ticks since 0001-01-01 00:00:00 of the proleptic
// Gregorian calendar, the unit of the game's stored dates.
namespace calendar {
inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// Ticks at 9999-12-31 23:59:59.9999999, the last representable moment.
inline constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

std::int64_t toTicks(const DateTime& dt);
DateTime fromTicks(std::int64_t ticks);  // ticks within 0 .. kMaxTicks
// "YYYY-MM-DDTHH:MM:SS"; nothing when the text is not a valid date-time.
std::optional<DateTime> parseIso(std::string_view text);
std::string formatIso(const DateTime& dt);
// "+HH:MM" / "-HH:MM" to an offset in ticks.
std::optional<std::int64_t> parseOffset(std::string_view text);
}  // namespace calendar

// The local date-time service: the UTC instant now and the zone's offset at any instant.
class LocalClock {
  public:
    virtual ~LocalClock() = default;
    virtual std::int64_t utcNowTicks() const = 0;
    virtual std::int64_t offsetTicksAt(std::int64_t utcTicks) const = 0;
    // Called by the engine every frame with the real step, for clocks that follow it.
    virtual void advanceReal(Ticks /*realStep*/) {}

    std::int64_t localNowTicks() const {
        const std::int64_t utc = utcNowTicks();
        return utc + offsetTicksAt(utc);
    }
};

// The device's clock and time zone.
class SystemLocalClock : public LocalClock {
  public:
    std::int64_t utcNowTicks() const override;
    std::int64_t offsetTicksAt(std::int64_t utcTicks) const override;
};

// A clock for tests and the scenario runner: a fixed zone offset, an instant that is set
// and then moves with the engine's real time.
class SettableLocalClock : public LocalClock {
  public:
    std::int64_t utcNowTicks() const override { return utc_; }
    std::int64_t offsetTicksAt(std::int64_t) const override { return offset_; }
    void advanceReal(Ticks realStep) override;

    void setUtcNow(std::int64_t utcTicks) { utc_ = utcTicks; }
    void setLocalNow(std::int64_t localTicks) { utc_ = localTicks - offset_; }
    // The instant stays; local time shifts.
    void setOffset(std::int64_t offsetTicks) { offset_ = offsetTicks; }

  private:
    std::int64_t utc_ = calendar::toTicks({2026, 1, 1, 12, 0, 0});
    std::int64_t offset_ = 0;
    Ticks carry_ = 0;  // engine ticks not yet a whole calendar tick
};

}  // namespace bd
