// The local clock's calendar: ticks, date-times and their ISO text agree over 0001 to 9999.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include "platform/core/LocalClock.h"

namespace bd::test {
namespace {

RC_GTEST_PROP(CalendarProperty, TicksToADateTimeAndBackKeepEveryWholeSecond, ()) {
    // The upper bound of inRange is exclusive, so the + 1 lets the very last tick be drawn.
    const std::int64_t ticks = *rc::gen::inRange<std::int64_t>(0, calendar::kMaxTicks + 1);
    const calendar::DateTime dt = calendar::fromTicks(ticks);
    // A date-time holds no part of a second, so the way back gives the start of that second:
    // kTicksPerSecond + 5 returns as kTicksPerSecond.
    RC_ASSERT(calendar::toTicks(dt) == ticks - ticks % calendar::kTicksPerSecond);
    const auto parsed = calendar::parseIso(calendar::formatIso(dt));
    RC_ASSERT(parsed.has_value());
    RC_ASSERT(*parsed == dt);
}

RC_GTEST_PROP(CalendarProperty, TheNextDayIsOneDayOfTicksLater, ()) {
    // Stops one day short of the end, so that adding a day still gives a tick within the calendar.
    const std::int64_t ticks =
        *rc::gen::inRange<std::int64_t>(0, calendar::kMaxTicks + 1 - calendar::kTicksPerDay);
    const calendar::DateTime a = calendar::fromTicks(ticks);
    const calendar::DateTime b = calendar::fromTicks(ticks + calendar::kTicksPerDay);
    RC_ASSERT(a.hour == b.hour && a.minute == b.minute && a.second == b.second);
    const bool nextDayOfMonth = b.day == a.day + 1 && b.month == a.month && b.year == a.year;
    // Covers the step into a new month: 31 January to 1 February keeps the year, while 31 December
    // to 1 January must raise it by one.
    const bool nextMonth =
        b.day == 1 &&
        (b.month == a.month + 1 ? b.year == a.year : b.month == 1 && b.year == a.year + 1);
    RC_ASSERT(nextDayOfMonth || nextMonth);
}

}  // namespace
}  // namespace bd::test
