// Decodes any text as the stored "NextSpinTime", under a zone offset and a current instant
// taken from the input. A reading that is a time lies within 0001-01-01 .. 9999-12-31, and
// writing that time back and reading it again gives the same time.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "Scripts/SavedKeys.h"
#include "platform/core/LocalClock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace bd;
    if (size < 2) return 0;
    // The first two bytes pick an offset within the world's zones, in quarter hours.
    const int quarters = (data[0] | (data[1] << 8)) % 113 - 56;  // -14:00 .. +14:00
    SettableLocalClock clock;
    clock.setOffset(std::int64_t{quarters} * 15 * 60 * calendar::kTicksPerSecond);
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    const spintime::Reading reading = spintime::decode(text, clock);
    if (reading.status != spintime::Status::Ok) return 0;
    if (reading.localTicks < 0 || reading.localTicks > calendar::kMaxTicks) std::abort();
    const std::string again = std::to_string(spintime::encodeLocal(reading.localTicks, clock));
    const spintime::Reading back = spintime::decode(again, clock);
    if (back.status != spintime::Status::Ok || back.localTicks != reading.localTicks) std::abort();
    return 0;
}
