#pragma once

#include <string>

namespace bd {

enum class PrefChangeKind { Int, Float, String, Save, Delete };

// What the preference store tells its observer after each set, delete and save. For a save
// the key and value are empty; for a delete the value is.
struct PrefChange {
    PrefChangeKind kind = PrefChangeKind::Save;
    std::string key;
    std::string value;  // as text: decimal integer, shortest round-trip float, the string itself
};

}  // namespace bd
