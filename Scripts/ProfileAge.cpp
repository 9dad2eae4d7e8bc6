/*
 * Converts typed age text, accepting only a complete match.
 */
#include "Scripts/ProfileAge.h"

#include <charconv>

namespace bd {

std::optional<int> parseAge(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // For "12a" the conversion succeeds but stops at the a.
    if (error != std::errc{} || stop != end) return std::nullopt;
    return value;
}

}  // namespace bd
