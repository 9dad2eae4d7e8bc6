#include "platform/core/LocalClock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace bd {
namespace calendar {

namespace {
// Days since 0001-01-01 for a proleptic Gregorian date.
std::int64_t daysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy =
        (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t daysSince0000March = era * 146097 + static_cast<std::int64_t>(doe);
    // 0001-01-01 is day 306 counted from 0000-03-01.
    return daysSince0000March - 306;
}

bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
int daysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : days[m - 1];
}
}  // namespace

std::int64_t toTicks(const DateTime& dt) {
    const std::int64_t days = daysFromCivil(dt.year, dt.month, dt.day);
    return days * kTicksPerDay +
           (dt.hour * 3600LL + dt.minute * 60LL + dt.second) * kTicksPerSecond;
}

DateTime fromTicks(std::int64_t ticks) {
    std::int64_t days = ticks / kTicksPerDay;
    std::int64_t rest = ticks % kTicksPerDay / kTicksPerSecond;
    days += 306;  // back to days since 0000-03-01
    const std::int64_t era = days / 146097;
    const auto doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    DateTime dt;
    dt.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    dt.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    dt.year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (dt.month <= 2));
    dt.hour = static_cast<int>(rest / 3600);
    dt.minute = static_cast<int>(rest / 60 % 60);
    dt.second = static_cast<int>(rest % 60);
    return dt;
}

std::optional<DateTime> parseIso(std::string_view text) {
    DateTime dt;
    char tail = 0;
    const std::string s(text);
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' ||
        s[16] != ':')
        return std::nullopt;
    if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &dt.year, &dt.month, &dt.day, &dt.hour,
                    &dt.minute, &dt.second, &tail) != 6)
        return std::nullopt;
    if (dt.year < 1 || dt.month < 1 || dt.month > 12 || dt.day < 1 ||
        dt.day > daysInMonth(dt.year, dt.month) || dt.hour > 23 || dt.minute > 59 ||
        dt.second > 59 || dt.hour < 0 || dt.minute < 0 || dt.second < 0)
        return std::nullopt;
    return dt;
}

std::string formatIso(const DateTime& dt) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", dt.year, dt.month, dt.day,
                  dt.hour, dt.minute, dt.second);
    return buf;
}

std::optional<std::int64_t> parseOffset(std::string_view text) {
    if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':')
        return std::nullopt;
    auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
    if (!digit(1) || !digit(2) || !digit(4) || !digit(5)) return std::nullopt;
    const int h = (text[1] - '0') * 10 + (text[2] - '0');
    const int m = (text[4] - '0') * 10 + (text[5] - '0');
    if (h > 14 || m > 59) return std::nullopt;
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
    const Ticks scaled = realStep * 25 + carry_;
    utc_ += scaled / 1764;
    carry_ = scaled % 1764;
}

}  // namespace bd
