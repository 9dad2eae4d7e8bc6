/*
 * Finds operations and fields by exact name with a linear scan; of two sharing a name, the one
 * added first wins.
 */
#include "platform/core/TypeInfo.h"

#include <algorithm>

namespace bd {

const TypeInfo::Operation* TypeInfo::findOperation(std::string_view name) const {
    auto it = std::find_if(operations_.begin(), operations_.end(),
                           [&](const Operation& op) { return op.name == name; });
    // Points into the vector, so adding another operation may invalidate it.
    return it == operations_.end() ? nullptr : &*it;
}

const TypeInfo::Field* TypeInfo::findField(std::string_view name) const {
    auto it = std::find_if(fields_.begin(), fields_.end(),
                           [&](const Field& f) { return f.name == name; });
    return it == fields_.end() ? nullptr : &*it;
}

}  // namespace bd
