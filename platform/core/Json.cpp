#include "platform/core/Json.h"

#include <cmath>
#include <cstdint>

namespace bd {

Json jsonNumber(double value) {
    if (!std::isfinite(value)) return nullptr;
    // 2^53: beyond it a double's whole numbers have gaps, and the text would claim digits
    // the value does not hold.
    constexpr double exact = 9007199254740992.0;
    if (value == std::trunc(value) && std::fabs(value) <= exact) {
        return static_cast<std::int64_t>(value);
    }
    return value;
}

std::string jsonLine(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string jsonQuoted(std::string_view text) {
    return jsonLine(Json(std::string(text)));
}

}  // namespace bd
