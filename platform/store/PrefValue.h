#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/core/EnumNames.h"

namespace bd {

// A float is kept as its 32-bit pattern from the moment it is set, so that NaN payloads,
// -0.0 and denormals come back exactly as written, in memory and on disk alike.
struct FloatBits {
    std::uint32_t bits = 0;
    friend bool operator==(FloatBits, FloatBits) = default;
};

// One stored value; the alternative is the key's kind.
using PrefValue = std::variant<std::int32_t, FloatBits, std::string>;

// In the order of the alternatives above.
enum class PrefKind { Int, Float, String };
template <>
struct EnumNames<PrefKind> {
    static constexpr std::pair<PrefKind, std::string_view> table[] = {
        {PrefKind::Int, "int"}, {PrefKind::Float, "float"}, {PrefKind::String, "string"}};
};

inline PrefKind kindOf(const PrefValue& value) {
    return static_cast<PrefKind>(value.index());
}

FloatBits floatBits(float value);
float floatFromBits(FloatBits bits);

// The value as a person reads it: decimal integer, shortest round-trip float, raw text.
std::string prefValueText(const PrefValue& value);

}  // namespace bd
