#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/core/EnumNames.h"

namespace bd {

enum class PrefChangeKind { Int, Float, String, Save, Delete };
// The names a run's trace and the scenario format give the kinds ("pref-set" values start
// with the kind of the value set).
template <>
struct EnumNames<PrefChangeKind> {
    static constexpr std::pair<PrefChangeKind, std::string_view> table[] = {
        {PrefChangeKind::Int, "int"},     {PrefChangeKind::Float, "float"},
        {PrefChangeKind::String, "string"}, {PrefChangeKind::Save, "save"},
        {PrefChangeKind::Delete, "delete"},
    };
};

// What the preference store tells its observer after each set, delete and save. For a save
// the key and value are empty; for a delete the value is.
struct PrefChange {
    PrefChangeKind kind = PrefChangeKind::Save;
    std::string key;
    std::string value;  // as text: decimal integer, shortest round-trip float, the string itself
};

}  // namespace bd
