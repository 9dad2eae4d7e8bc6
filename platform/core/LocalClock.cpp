/*
 * Converts between calendar fields, ISO text and a 64-bit count of 100 ns ticks from 0001-01-01,
 * and implements the clocks that report UTC in that unit. Text is checked for shape, parsed to an
 * instant and then split into fields by fromTicks, while toTicks goes the other way. Zone offsets
 * use the same ticks, so local time is a plain sum of instant and offset.
 */
#include "platform/core/LocalClock.h"

#include <date/date.h>
#include <fmt/core.h>

#include <chrono>
#include <ctime>
#include <sstream>

namespace bd {
namespace calendar {

namespace {
using namespace std::chrono;
// A calendar tick: 100 ns.
using CalendarTicks = duration<std::int64_t, std::ratio<1, kTicksPerSecond>>;
// Day 0 of the game's dates.
constexpr sys_days kFirstDay = year{1} / January / 1;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

// The fields are not checked here: the time of day is simply summed, so hour 24 lands on midnight
// of the next day. 0001-01-02 00:00:01 is 86,401 s after day 0 and gives 864,010,000,000.
std::int64_t toTicks(const DateTime& dt) {
    const sys_days day = year{dt.year} / month{static_cast<unsigned>(dt.month)} /
                         std::chrono::day{static_cast<unsigned>(dt.day)};
    const seconds time = hours{dt.hour} + minutes{dt.minute} + seconds{dt.second};
    return duration_cast<CalendarTicks>(day - kFirstDay + time).count();
}

DateTime fromTicks(std::int64_t ticks) {
    const CalendarTicks since{ticks};
    // Whole days come off first, so the remainder is less than a day and fits hh_mm_ss. Any
    // fraction of a second is dropped below.
    const days whole = floor<days>(since);
    const year_month_day ymd{kFirstDay + whole};
    const hh_mm_ss time{floor<seconds>(since - whole)};
    return DateTime{static_cast<int>(ymd.year()),
                    static_cast<int>(unsigned(ymd.month())),
                    static_cast<int>(unsigned(ymd.day())),
                    static_cast<int>(time.hours().count()),
                    static_cast<int>(time.minutes().count()),
                    static_cast<int>(time.seconds().count())};
}

std::optional<DateTime> parseIso(std::string_view text) {
    // Exactly "YYYY-MM-DDTHH:MM:SS": digits where digits go, so no sign or space slips in.
    static constexpr std::string_view shape = "0000-00-00T00:00:00";
    if (text.size() != shape.size()) return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        // A '0' in the shape accepts any digit; the other characters must match exactly.
        if (shape[i] == '0' ? !isDigit(text[i]) : text[i] != shape[i]) return std::nullopt;
    }
    std::istringstream in{std::string(text)};
    sys_seconds when;
    in >> date::parse("%Y-%m-%dT%H:%M:%S", when);
    // The parser refuses impossible dates and times (a 30th of February, hour 24).
    if (in.fail() || when < kFirstDay) return std::nullopt;
    // The ticks cannot be negative: year 0000 fits the shape but was refused above for lying
    // before kFirstDay.
    return fromTicks(duration_cast<CalendarTicks>(when - kFirstDay).count());
}

std::string formatIso(const DateTime& dt) {
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", dt.year, dt.month, dt.day, dt.hour,
                       dt.minute, dt.second);
}

std::optional<std::int64_t> parseOffset(std::string_view text) {
    // The length is tested first, which makes the fixed indexes below valid.
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':')
        return std::nullopt;
    auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    if (!digit(1) || !digit(2) || !digit(4) || !digit(5)) return std::nullopt;
    const int h = (text[1] - '0') * 10 + (text[2] - '0');
    const int m = (text[4] - '0') * 10 + (text[5] - '0');
    if (h > 14 || m > 59) return std::nullopt;
    // "-03:30" gives 12,600 s, so 126,000,000,000 ticks, negated on return.
    const std::int64_t ticks = (h * 3600LL + m * 60LL) * kTicksPerSecond;
    return text[0] == '-' ? -ticks : ticks;
}

}  // namespace calendar

namespace {
// Ticks between 0001-01-01 and the Unix epoch.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
}  // namespace

std::int64_t SystemLocalClock::utcNowTicks() const {
    using namespace std::chrono;
    const auto since = duration_cast<nanoseconds>(system_clock::now().time_since_epoch());
    return kUnixEpochTicks + since.count() / 100;
}

// The offset is the one in force at the given instant, daylight saving included, and 0 if the
// conversion fails.
std::int64_t SystemLocalClock::offsetTicksAt(std::int64_t utcTicks) const {
    const auto unixSeconds =
        static_cast<std::time_t>((utcTicks - kUnixEpochTicks) / calendar::kTicksPerSecond);
    std::tm local{};
    if (!localtime_r(&unixSeconds, &local)) return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * calendar::kTicksPerSecond;
}

void SettableLocalClock::advanceReal(Ticks realStep) {
    // A calendar tick is 1/10,000,000 s, an engine tick 1/705,600,000 s: 25/1764 of one
    // per engine tick. The remainder carries over so that no time is lost.
    static_assert(kTicksPerSecond / 25 * 25 == kTicksPerSecond);
    // carry_ counts 1764ths of a calendar tick. Steps of 100 engine ticks from a carry of 0 scale
    // to 2500, adding 1 and leaving 736, then to 3236, adding 1 and leaving 1472.
    const Ticks scaled = realStep * 25 + carry_;
    utc_ += scaled / 1764;
    carry_ = scaled % 1764;
}

}  // namespace bd
