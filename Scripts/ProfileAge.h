#pragma once

#include <optional>
#include <string_view>

namespace bd {

// The age typed in the profile, when the whole text reads as a 32-bit signed decimal
// integer ("0042" is 42, "-5" is -5); nothing for empty text, a lone sign, other
// characters or a number beyond 32 bits.
std::optional<int> parseAge(std::string_view text);

}  // namespace bd
