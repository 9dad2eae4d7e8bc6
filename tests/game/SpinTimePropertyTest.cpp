// "NextSpinTime" written and read back over the whole calendar and every zone offset.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <cstdint>
#include <string>

#include "Scripts/SavedKeys.h"
#include "platform/core/LocalClock.h"

namespace bd::test {
namespace {

rc::Gen<std::int64_t> localTime() {
    return rc::gen::inRange<std::int64_t>(0, calendar::kMaxTicks + 1);
}
// Zones run from -12:00 to +14:00; offsets are whole minutes.
rc::Gen<std::int64_t> zoneOffset() {
    return rc::gen::map(rc::gen::inRange(-12 * 60, 14 * 60 + 1),
                        [](int minutes) { return minutes * 60 * calendar::kTicksPerSecond; });
}

RC_GTEST_PROP(SpinTimeProperty, ReadInTheZoneItWasWrittenInGivesTheSameLocalTime, ()) {
    const std::int64_t local = *localTime();
    const std::int64_t offset = *zoneOffset();
    const std::int64_t stored = spintime::encode(local, offset);
    RC_ASSERT(stored < 0);  // bit 63: a local time stored as its UTC instant
    SettableLocalClock clock;
    clock.setOffset(offset);
    const spintime::Reading r = spintime::decode(std::to_string(stored), clock);
    RC_ASSERT(r.status == spintime::Status::Ok);
    RC_ASSERT(r.localTicks == local);
}

RC_GTEST_PROP(SpinTimeProperty, ReadInAnotherZoneItNamesTheSameInstant, ()) {
    const std::int64_t local = *localTime();
    const std::int64_t written = *zoneOffset();
    const std::int64_t read = *zoneOffset();
    const std::int64_t utc = local - written;
    const std::int64_t expected = utc + read;
    // Both ends of the calendar have their own rules, covered by the table of cases.
    RC_PRE(utc >= 0 && expected >= 0 && expected <= calendar::kMaxTicks);
    SettableLocalClock clock;
    clock.setOffset(read);
    const spintime::Reading r =
        spintime::decode(std::to_string(spintime::encode(local, written)), clock);
    RC_ASSERT(r.status == spintime::Status::Ok);
    RC_ASSERT(r.localTicks == expected);
}

RC_GTEST_PROP(SpinTimeProperty, AnyWholeNumberDecodesToATimeWithinTheCalendarOrNone, ()) {
    const auto value = *rc::gen::arbitrary<std::int64_t>();
    SettableLocalClock clock;
    clock.setOffset(*zoneOffset());
    const spintime::Reading r = spintime::decode(std::to_string(value), clock);
    RC_ASSERT(r.status != spintime::Status::NotAnInteger);
    if (r.status == spintime::Status::Ok) {
        RC_ASSERT(r.localTicks >= 0);
        RC_ASSERT(r.localTicks <= calendar::kMaxTicks);
    }
}

}  // namespace
}  // namespace bd::test
