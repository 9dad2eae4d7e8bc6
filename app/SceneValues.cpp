/*
 * Holds the field values a script has set and writes them into each fitting behaviour passed to
 * apply. Entries stay after use, so a behaviour created later gets them too, while errors wait
 * until the caller takes them.
 */
#include "app/SceneValues.h"

#include "app/Fields.h"
#include "app/ScriptError.h"
#include "platform/core/Behaviour.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/SceneObject.h"

namespace bd {

void SceneValues::add(MemberRef ref, std::string text, std::string where) {
    values_.push_back({std::move(ref), std::move(text), std::move(where)});
}

void SceneValues::apply(Behaviour& behaviour, Engine& engine) {
    // Goes in the order of adding, so of two values for one field the later stays.
    for (Value& v : values_) {
        if (behaviour.typeName() != v.ref.type) continue;
        if (!v.ref.object.empty() && !objectMatches(behaviour.object(), v.ref.object)) continue;
        try {
            setField(behaviour, v.ref.member, v.text, scriptFieldContext(engine));
            v.applied = true;
        } catch (const ScriptError& e) {
            errors_.push_back((v.where.empty() ? "" : v.where + ": ") + "set " + v.ref.text() +
                              ": " + e.what());
        }
    }
}

std::vector<std::string> SceneValues::takeErrors() {
    return std::exchange(errors_, {});
}

std::vector<const SceneValues::Value*> SceneValues::unapplied() const {
    std::vector<const Value*> out;
    for (const Value& v : values_) {
        // These pointers lead into values_, so a later add may invalidate them.
        if (!v.applied) out.push_back(&v);
    }
    return out;
}

}  // namespace bd
