#pragma once

#include <string>
#include <string_view>

namespace bd {

// The text as a JSON string literal, quotes included. Bytes of 0x80 and above pass
// through, so UTF-8 stays UTF-8.
std::string jsonQuoted(std::string_view text);

}  // namespace bd
