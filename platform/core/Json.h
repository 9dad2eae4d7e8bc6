#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace bd {

// JSON lines (the trace, the analytics events file) are written with nlohmann-json, its
// ordered flavour so that fields keep the order they were given in.
using Json = nlohmann::ordered_json;

// A number as a JSON value: whole numbers without a point (as formatDouble writes them),
// NaN and the infinities, which JSON has no word for, as null.
Json jsonNumber(double value);

// The value as one line of valid JSON, whatever its strings hold: bytes that are not UTF-8
// become U+FFFD, control characters are escaped.
std::string jsonLine(const Json& value);

// The text as a JSON string literal, quotes included, by the same rules.
std::string jsonQuoted(std::string_view text);

}  // namespace bd
