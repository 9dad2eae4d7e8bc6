#include "app/PrefText.h"

#include <bit>
#include <cstdint>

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

// A key of another kind reads as its default, so a reading that does not depend on the
// default is of that kind. Floats compare by their bits: a stored NaN is still a float.
PrefReading readPref(const PreferenceStore& store, const std::string& key) {
    PrefReading r;
    if (!store.hasKey(key)) return r;
    if (store.getInt(key, 0) == store.getInt(key, 1)) {
        r.kind = PrefReading::Kind::Int;
        r.intValue = store.getInt(key, 0);
    } else if (std::bit_cast<std::uint32_t>(store.getFloat(key, 0.0f)) ==
               std::bit_cast<std::uint32_t>(store.getFloat(key, 1.0f))) {
        r.kind = PrefReading::Kind::Float;
        r.floatValue = store.getFloat(key, 0.0f);
    } else {
        r.kind = PrefReading::Kind::String;
        r.stringValue = store.getString(key);
    }
    return r;
}

}  // namespace bd
