#pragma once

#include <optional>
#include <string_view>
#include <utility>

namespace bd {

// One table per enum serves both printing and parsing, so the two never drift apart:
//   template <> struct EnumNames<LogLevel> {
//       static constexpr std::pair<LogLevel, std::string_view> table[] = {...};
//   };
template <class E>
struct EnumNames;

// The value's name; empty for a value missing from the table.
template <class E>
constexpr std::string_view enumName(E value) {
    for (const auto& [e, name] : EnumNames<E>::table) {
        if (e == value) return name;
    }
    return {};
}

// The value of that exact name, or nothing.
template <class E>
constexpr std::optional<E> enumFromName(std::string_view name) {
    for (const auto& [e, n] : EnumNames<E>::table) {
        if (n == name) return e;
    }
    return std::nullopt;
}

}  // namespace bd
