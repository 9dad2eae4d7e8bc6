/*
 * Reads and writes a behaviour's fields as text through its type information, and compares such
 * texts. fieldText and setField both look the field up with fieldOf, which throws an error listing
 * the fields the type does have.
 */
#include "app/Fields.h"

#include <cmath>

#include "app/ObjectLookup.h"
#include "app/ScriptError.h"
#include "platform/core/Behaviour.h"
#include "platform/core/FieldCodec.h"

namespace bd {

namespace {
const TypeInfo::Field& fieldOf(const Behaviour& b, const std::string& field) {
    const TypeInfo& info = b.typeInfo();
    if (const TypeInfo::Field* f = info.findField(field)) return *f;
    std::string names;
    for (const auto& f : info.fields()) names += (names.empty() ? "" : ", ") + f.name;
    throw ScriptError(info.name() + " has no field " + field +
                      (names.empty() ? " (it has none)" : " (it has " + names + ")"));
}

bool sameNumber(std::string_view a, std::string_view b) {
    double x = 0, y = 0;
    // Both texts must parse as numbers, so a word never equals a number here. 0.5 and 0.5000004
    // count as the same, 0.5 and 0.50001 do not.
    return parseDouble(a, x) && parseDouble(b, y) && std::fabs(x - y) <= 1e-6;
}
}  // namespace

std::string fieldText(const Behaviour& behaviour, const std::string& field) {
    // Every behaviour can be switched off; a type registers `enabled` only to say more.
    if (field == "enabled" && !behaviour.typeInfo().findField(field)) {
        return behaviour.enabled() ? "true" : "false";
    }
    return fieldOf(behaviour, field).get(behaviour);
}

void setField(Behaviour& behaviour, const std::string& field, const std::string& text,
              const FieldContext& context) {
    const TypeInfo::Field& f = fieldOf(behaviour, field);
    if (!f.set(behaviour, text, context)) {
        throw ScriptError("\"" + text + "\" is not a value of " + behaviour.typeName() + "." +
                          field);
    }
}

FieldContext scriptFieldContext(Engine& engine) {
    // The lambda keeps a reference to the engine, so the context must not outlive it. A name that
    // fits no object, or several, resolves to null instead of throwing.
    return FieldContext{[&engine](std::string_view name) { return tryFindObject(engine, name); }};
}

bool sameFieldText(const std::string& a, const std::string& b) {
    if (a == b) return true;
    const auto xs = splitList(a);
    const auto ys = splitList(b);
    if (xs.size() != ys.size()) return false;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        // Items are compared as text first, so a list may mix words with numbers.
        if (xs[i] != ys[i] && !sameNumber(xs[i], ys[i])) return false;
    }
    return true;
}

}  // namespace bd
