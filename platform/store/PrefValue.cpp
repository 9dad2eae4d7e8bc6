/*
 * Converts floats to 32-bit patterns and back without changing a bit, so -0.0 stays distinct from
 * 0.0, and renders a preference value as text.
 */
#include "platform/store/PrefValue.h"

#include <array>
#include <bit>
#include <charconv>

namespace bd {

static_assert(sizeof(float) == sizeof(std::uint32_t), "floats are stored as 32-bit patterns");

FloatBits floatBits(float value) {
    return FloatBits{std::bit_cast<std::uint32_t>(value)};
}

float floatFromBits(FloatBits bits) {
    return std::bit_cast<float>(bits.bits);
}

std::string prefValueText(const PrefValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    // Room for the longest int32, -2147483648 with 11 characters, and for a shortest-form float.
    std::array<char, 32> buffer{};
    std::to_chars_result result{};
    if (const auto* number = std::get_if<std::int32_t>(&value)) {
        result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), *number);
    } else {
        const float f = floatFromBits(std::get<FloatBits>(value));
        result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), f);
    }
    // to_chars writes no terminator; result.ptr marks the end.
    return std::string(buffer.data(), result.ptr);
}

}  // namespace bd
