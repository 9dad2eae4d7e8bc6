/*
 * Resolves the names used in scripts to loaded objects and behaviours. A spec with a slash is a
 * path, which byPath follows down from the roots; any other spec is a bare name sought among all
 * walked objects. tryFindObject demands a single match and explains a failure through `why`, which
 * findObject throws as a ScriptError. parseMemberRef splits a reference into its parts, and
 * findBehaviour takes those to the one behaviour meant. objectMatches works the other way round,
 * testing a given object against a spec.
 */
#include "app/ObjectLookup.h"

#include <optional>

#include "app/ScriptError.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/SceneObject.h"

namespace bd {

namespace {
// The parts are views into `path`, so its characters must outlive them. Empty segments are kept:
// "a//b" gives "a", "" and "b".
std::vector<std::string_view> segmentsOf(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        // At the last segment `slash` is npos, and substr cuts the oversized length down to what
        // is left.
        parts.push_back(path.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// "#N" to N; false for anything else.
bool childIndex(std::string_view segment, std::size_t& index) {
    std::int64_t n = 0;
    // "#2" gives 2, while "#", "#x" and "#-1" are refused, and callers then treat them as ordinary
    // names.
    if (segment.size() < 2 || segment.front() != '#' || !parseInt(segment.substr(1), n) || n < 0) {
        return false;
    }
    index = static_cast<std::size_t>(n);
    return true;
}

bool isPath(std::string_view spec) {
    return spec.find('/') != std::string_view::npos;
}

// Its index among its siblings; none for a root.
std::optional<std::size_t> indexOf(const SceneObject& object) {
    if (!object.parent()) return std::nullopt;
    const auto& siblings = object.parent()->children();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == &object) return i;
    }
    return std::nullopt;
}

std::string listPaths(const std::vector<SceneObject*>& objects) {
    std::string out;
    for (std::size_t i = 0; i < objects.size() && i < 4; ++i) {
        out += (i ? ", " : "") + objects[i]->path();
    }
    if (objects.size() > 4) out += ", ...";
    return out;
}

// Follows a path one level at a time, with `level` holding the objects that fit the path so far.
// For "Hall/Door/#1" it takes the root Hall, its child Door, then the child at index 1. The first
// segment is compared by name only, so #N cannot pick a root.
SceneObject* byPath(Engine& engine, std::string_view spec, std::string* why) {
    const auto parts = segmentsOf(spec);
    SceneManager& scenes = engine.scenes();
    std::vector<SceneObject*> level;
    std::size_t index = 0;
    for (const Scene* scene : {&scenes.persistentScene(), scenes.activeScene()}) {
        if (!scene) continue;
        for (const auto& root : scene->roots()) {
            if (root->name() == parts[0]) level.push_back(root.get());
        }
    }
    std::string sofar(parts[0]);
    for (std::size_t i = 1;; ++i) {
        // Tested before the end of the path is, so the last segment must be unique too. This check
        // or the one below ends the loop.
        if (level.size() != 1) {
            if (why) {
                *why = level.empty() ? "no loaded object at " + sofar
                                     : std::to_string(level.size()) + " objects are at " + sofar +
                                           "; name one by its index, #N";
            }
            return nullptr;
        }
        if (i == parts.size()) return level[0];
        SceneObject* parent = level[0];
        level.clear();
        if (childIndex(parts[i], index)) {
            // An index without a child leaves `level` empty, which the next round reports as no
            // object at that path.
            if (SceneObject* c = parent->child(index)) level.push_back(c);
        } else {
            for (const auto& c : parent->children()) {
                if (c->name() == parts[i]) level.push_back(c.get());
            }
        }
        sofar += "/" + std::string(parts[i]);
    }
}
}  // namespace

SceneObject* tryFindObject(Engine& engine, std::string_view spec, std::string* why) {
    if (spec.empty()) {
        if (why) *why = "an object name is empty";
        return nullptr;
    }
    if (isPath(spec)) return byPath(engine, spec, why);
    std::vector<SceneObject*> found;
    // The walk does not stop at the first match, because a second one makes the name ambiguous.
    engine.scenes().walk(
        [&](SceneObject& o) {
            if (o.name() == spec) found.push_back(&o);
            return false;
        },
        true);
    if (found.size() == 1) return found[0];
    if (why) {
        const std::string name(spec);
        *why = found.empty() ? "no loaded object is named \"" + name + "\""
                             : std::to_string(found.size()) + " loaded objects are named \"" +
                                   name + "\" (" + listPaths(found) + "); name one by its path";
    }
    return nullptr;
}

SceneObject& findObject(Engine& engine, std::string_view spec) {
    std::string why;
    SceneObject* found = tryFindObject(engine, spec, &why);
    if (!found) throw ScriptError(why);
    return *found;
}

// Compares a path from its last segment upwards: for "Hall/Door" the object must be Door and its
// parent Hall. Unlike tryFindObject it does not ask for uniqueness, so several objects can match
// one spec, which is what countMatching counts.
bool objectMatches(const SceneObject& object, std::string_view spec) {
    if (!isPath(spec)) return object.name() == spec;
    const auto parts = segmentsOf(spec);
    const SceneObject* o = &object;
    for (std::size_t i = parts.size(); i-- > 0;) {
        if (!o) return false;
        std::size_t index = 0;
        if (childIndex(parts[i], index)) {
            // A root has no index, and an empty optional differs from every number, so #N never
            // matches a root.
            if (indexOf(*o) != index) return false;
        } else if (o->name() != parts[i]) {
            return false;
        }
        o = o->parent();
    }
    // The segments are used up, so an object left over here means the path began below a root, and
    // it does not match.
    return o == nullptr;
}

std::size_t countMatching(Engine& engine, std::string_view spec) {
    std::size_t n = 0;
    engine.scenes().walk(
        [&](SceneObject& o) {
            n += objectMatches(o, spec) ? 1 : 0;
            return false;
        },
        true);
    return n;
}

std::string MemberRef::text() const {
    return (object.empty() ? "" : object + ":") + type + "." + member;
}

MemberRef parseMemberRef(std::string_view text) {
    MemberRef ref;
    std::string_view rest = text;
    bool hasObject = false;
    // Splitting at the last colon lets the object part hold colons and dots of its own:
    // "a.b:Camera.depth" gives the object "a.b", the type "Camera" and the member "depth".
    if (const std::size_t colon = rest.rfind(':'); colon != std::string_view::npos) {
        hasObject = true;
        ref.object = std::string(rest.substr(0, colon));
        rest = rest.substr(colon + 1);
    }
    const std::size_t dot = rest.find('.');
    // Refuses a missing dot, an empty type or member, and a colon with nothing before it. Only the
    // first dot splits, so later ones stay in the member.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size() ||
        (hasObject && ref.object.empty())) {
        throw ScriptError("\"" + std::string(text) + "\" is not [OBJECT:]TYPE.NAME");
    }
    ref.type = std::string(rest.substr(0, dot));
    ref.member = std::string(rest.substr(dot + 1));
    return ref;
}

// Collects each behaviour whose type name is exactly `type`, including several on one object. With
// `object` given, only that object is searched, not its children.
std::vector<Behaviour*> behavioursOfType(Engine& engine, std::string_view type,
                                         const SceneObject* object) {
    std::vector<Behaviour*> found;
    auto collect = [&](const SceneObject& o) {
        for (const auto& c : o.components()) {
            auto* b = c->asBehaviour();
            if (b && b->typeName() == type) found.push_back(b);
        }
    };
    if (object) {
        collect(*object);
        return found;
    }
    engine.scenes().walk(
        [&](SceneObject& o) {
            collect(o);
            return false;
        },
        true);
    return found;
}

Behaviour& findBehaviour(Engine& engine, const MemberRef& ref) {
    const SceneObject* on = ref.object.empty() ? nullptr : &findObject(engine, ref.object);
    const auto found = behavioursOfType(engine, ref.type, on);
    const std::string path = on ? on->path() : "";
    if (found.empty()) {
        throw ScriptError("no behaviour " + ref.type + (on ? " is on " + path : " is loaded"));
    }
    // Naming the object does not settle it when that object carries two behaviours of the type;
    // this still throws.
    if (found.size() > 1) {
        throw ScriptError(
            std::to_string(found.size()) + " behaviours " + ref.type +
            (on ? " are on " + path : " are loaded; write OBJECT:" + ref.type + "." + ref.member));
    }
    return *found[0];
}

}  // namespace bd
