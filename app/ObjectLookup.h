#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bd {

class Behaviour;
class Engine;
class SceneObject;

// How scripts name things. OBJECT is a name that is unique among every loaded object
// (active or not), or a path from a root, "a/b/c", where "#N" stands for the child at
// index N ("a/#2"). Lookups throw ScriptError naming what was missing or ambiguous.
SceneObject& findObject(Engine& engine, std::string_view spec);
// Null instead of an error; `why` says what was wrong.
SceneObject* tryFindObject(Engine& engine, std::string_view spec, std::string* why = nullptr);
// Whether this object is the one the reference names, judged by its own name or path only.
bool objectMatches(const SceneObject& object, std::string_view spec);
// How many loaded objects the reference could mean.
std::size_t countMatching(Engine& engine, std::string_view spec);

// [OBJECT:]TYPE.FIELD (or [OBJECT:]TYPE.OPERATION).
struct MemberRef {
    std::string object;  // empty: the one loaded behaviour of the type
    std::string type;
    std::string member;
    std::string text() const;
};
// Throws ScriptError when the text is not of that shape.
MemberRef parseMemberRef(std::string_view text);

// Every loaded behaviour of the type (on `object` only, when it is given).
std::vector<Behaviour*> behavioursOfType(Engine& engine, std::string_view type,
                                         const SceneObject* object);
// The one behaviour a reference means; throws when there is none or more than one.
Behaviour& findBehaviour(Engine& engine, const MemberRef& ref);

}  // namespace bd
