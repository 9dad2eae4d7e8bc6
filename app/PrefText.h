#pragma once

#include <string>
#include <string_view>

#include "platform/store/PrefValue.h"

namespace bd {

class PreferenceStore;

// A stored preference as scripts write it: "int 3", "float 0.5", "string text", or
// "absent", with the kind the store keeps for the key.
struct PrefReading {
    enum class Kind { Absent, Int, Float, String } kind = Kind::Absent;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    std::string text() const;
};

PrefReading readPref(const PreferenceStore& store, const std::string& key);

// The kind as the `pref` command names it: "int", "float", "string".
std::string_view prefKindWord(PrefKind kind);

}  // namespace bd
