/*
 * Reads a stored preference into a small tagged value and writes that value as the text scripts
 * use. readPref picks the kind from the stored variant and fills the one matching field; text()
 * then reads the field that kind selects, so the two must agree on it.
 */
#include "app/PrefText.h"

#include <cstdint>
#include <variant>

#include "platform/core/FieldCodec.h"
#include "platform/store/PreferenceStore.h"

namespace bd {

std::string PrefReading::text() const {
    switch (kind) {
        case Kind::Absent:
            return "absent";
        case Kind::Int:
            return "int " + std::to_string(intValue);
        case Kind::Float:
            return "float " + formatFloat(floatValue);
        case Kind::String:
            return "string \"" + stringValue + "\"";
    }
    return "absent";
}

std::string_view prefKindWord(PrefKind kind) {
    return enumName(kind);
}

PrefReading readPref(const PreferenceStore& store, const std::string& key) {
    PrefReading r;
    const PrefValue* stored = store.value(key);
    if (!stored) return r;
    switch (kindOf(*stored)) {
        case PrefKind::Int:
            r.kind = PrefReading::Kind::Int;
            r.intValue = std::get<std::int32_t>(*stored);
            break;
        case PrefKind::Float:
            r.kind = PrefReading::Kind::Float;
            // Floats are stored as their bit pattern, so the bits are turned back into a float
            // here.
            r.floatValue = floatFromBits(std::get<FloatBits>(*stored));
            break;
        case PrefKind::String:
            r.kind = PrefReading::Kind::String;
            r.stringValue = std::get<std::string>(*stored);
            break;
    }
    return r;
}

}  // namespace bd
