/*
 * Reads one field of an engine component, a material or the vehicle service as text.
 * engineFieldText handles Material and VehicleKit in branches of their own and looks other types
 * up in a table whose rows pair a finder with a reader. componentOn uses the row's finder to
 * settle on a single component, which the row's reader then turns into text. A type found nowhere
 * gives nullopt, while a known type with a missing object, component or field throws, so a caller
 * can tell the two apart.
 */
#include "app/ComponentFields.h"

#include <functional>
#include <vector>

#include "app/ScriptError.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleKit.h"
#include "platform/media/AnimationController.h"
#include "platform/media/Camera.h"
#include "platform/media/Material.h"
#include "platform/media/Texture.h"
#include "platform/media/VisualShape.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/ui/RawImage.h"

namespace bd {

namespace {
std::string yesNo(bool on) {
    return on ? "true" : "false";
}

std::string textureName(const std::shared_ptr<Texture>& t) {
    return FieldCodec<std::shared_ptr<Texture>>::toText(t);
}

// One engine type: how to find it on an object, and its fields. A reader given a field
// it does not know returns none.
struct EngineType {
    std::string name;
    // The reader does not consult this text, so a field added to a row has to be written both here
    // and in its lambda.
    std::string fields;  // for messages
    std::function<const Component*(const SceneObject&)> find;
    // The component must come from the same row's `find`: the readers downcast with an unchecked
    // static_cast, which is valid only for the type that row searched for.
    std::function<std::optional<std::string>(const Component&, const std::string&)> read;
};

// Gives getComponent<T> the same signature for every T, so that each row can store it as its
// `find`.
template <class T>
const Component* first(const SceneObject& o) {
    return o.getComponent<T>();
}

// Built on the first call and kept for the life of the program, so references to its rows stay
// valid.
const std::vector<EngineType>& engineTypes() {
    static const std::vector<EngineType> types = {
        {"Camera", "enabled, depth", first<Camera>,
         [](const Component& c, const std::string& f) -> std::optional<std::string> {
             const auto& cam = static_cast<const Camera&>(c);
             if (f == "enabled") return yesNo(cam.enabled);
             if (f == "depth") return std::to_string(cam.depth);
             return std::nullopt;
         }},
        {"Body", "isKinematic, linearDamping, sleeping", first<Body>,
         [](const Component& c, const std::string& f) -> std::optional<std::string> {
             const auto& body = static_cast<const Body&>(c);
             if (f == "isKinematic") return yesNo(body.isKinematic);
             if (f == "linearDamping") return formatFloat(body.linearDamping);
             if (f == "sleeping") return yesNo(body.isSleeping());
             return std::nullopt;
         }},
        {"Collider", "enabled, isTrigger", first<Collider>,
         [](const Component& c, const std::string& f) -> std::optional<std::string> {
             const auto& collider = static_cast<const Collider&>(c);
             if (f == "enabled") return yesNo(collider.enabled());
             if (f == "isTrigger") return yesNo(collider.isTrigger);
             return std::nullopt;
         }},
        {"AnimationController", "enabled, state, any bool parameter", first<AnimationController>,
         [](const Component& c, const std::string& f) -> std::optional<std::string> {
             const auto& anim = static_cast<const AnimationController&>(c);
             if (f == "enabled") return yesNo(anim.enabled);
             if (f == "state") return anim.currentState();
             // Every other name is taken as a bool parameter. This reader therefore never returns
             // nullopt, and the "has no field" error in engineFieldText does not arise for this
             // type.
             return yesNo(anim.getBool(f));
         }},
        {"VisualShape", "enabled, material, texture", first<VisualShape>,
         [](const Component& c, const std::string& f) -> std::optional<std::string> {
             const auto& shape = static_cast<const VisualShape&>(c);
             if (f == "enabled") return yesNo(shape.enabled);
             if (f == "material") return FieldCodec<Material*>::toText(shape.material);
             if (f == "texture") {
                 // A shape may have no material at all, so the pointer is tested before its
                 // texture is read.
                 return shape.material ? textureName(shape.material->mainTexture) : "none";
             }
             return std::nullopt;
         }},
        {"RawImage", "enabled, texture, textureSize", first<RawImage>,
         [](const Component& c, const std::string& f) -> std::optional<std::string> {
             const auto& image = static_cast<const RawImage&>(c);
             if (f == "enabled") return yesNo(image.enabled);
             if (f == "texture") return textureName(image.texture);
             if (f == "textureSize") {
                 // Width comes first: a texture 256 wide and 128 high reads "256x128".
                 return image.texture ? std::to_string(image.texture->width) + "x" +
                                            std::to_string(image.texture->height)
                                      : "none";
             }
             return std::nullopt;
         }},
    };
    return types;
}

// Finds the one component a reference means. With an object named, only that object is asked;
// without one, exactly one object among all those walked may carry the type. Anything else throws,
// so a script never reads an arbitrary pick.
const Component* componentOn(Engine& engine, const EngineType& type, const MemberRef& ref) {
    if (!ref.object.empty()) {
        const SceneObject& o = findObject(engine, ref.object);
        const Component* c = type.find(o);
        if (!c) throw ScriptError("no " + type.name + " is on " + o.path());
        return c;
    }
    std::vector<const Component*> found;
    std::vector<std::string> paths;
    engine.scenes().walk(
        [&](SceneObject& o) {
            // `find` yields at most one component per object, so `found` counts objects, and
            // `paths` stays in step with it index by index.
            if (const Component* c = type.find(o)) {
                found.push_back(c);
                paths.push_back(o.path());
            }
            return false;
        },
        true);
    if (found.empty()) throw ScriptError("no " + type.name + " is loaded");
    // With three cameras loaded and the reference Camera.depth, the message counts 3, shows the
    // first two paths followed by "...", and suggests OBJECT:Camera.depth. Reading paths[1] is
    // valid because there are at least two entries here.
    if (found.size() > 1) {
        throw ScriptError(std::to_string(found.size()) + " " + type.name + "s are loaded (" +
                          paths[0] + ", " + paths[1] + (found.size() > 2 ? ", ..." : "") +
                          "); write OBJECT:" + ref.type + "." + ref.member);
    }
    return found[0];
}

// A material is named by its own name, MATERIAL:Material.texture: it is an asset of its
// scene, not a component of an object.
std::string materialField(Engine& engine, const MemberRef& ref) {
    if (ref.object.empty()) throw ScriptError("name the material: MATERIAL:Material." + ref.member);
    // Checked before the search, so a wrong field is reported even when no such material is
    // loaded. It also means that inside the loop a member other than "texture" can only be
    // "color".
    if (ref.member != "texture" && ref.member != "color") {
        throw ScriptError("Material has no field " + ref.member + " (it has texture, color)");
    }
    SceneManager& scenes = engine.scenes();
    // The persistent scene is searched before the active one and the first material of that name
    // wins; unlike components, duplicates are not reported as ambiguous.
    for (const Scene* scene : {&scenes.persistentScene(), scenes.activeScene()}) {
        // There may be no active scene, in which case only the persistent one is searched.
        if (!scene) continue;
        for (const Material* m : scene->materials()) {
            if (m->name != ref.object) continue;
            if (ref.member == "texture") return textureName(m->mainTexture);
            // The four channels are always written in the order red, green, blue, alpha, with a
            // comma and no space between them.
            return formatFloat(m->color.r) + "," + formatFloat(m->color.g) + "," +
                   formatFloat(m->color.b) + "," + formatFloat(m->color.a);
        }
    }
    throw ScriptError("no loaded material is named \"" + ref.object + "\"");
}
}  // namespace

std::optional<std::string> engineFieldText(Engine& engine, const MemberRef& ref) {
    if (ref.type == "Material") return materialField(engine, ref);
    // A service belongs to the engine and not to an object, so the object part of the reference
    // plays no role here.
    if (ref.type == "VehicleKit") {
        if (ref.member != "mobileControl") {
            throw ScriptError("VehicleKit has no field " + ref.member + " (it has mobileControl)");
        }
        return std::string(mobileControlName(engine.service<VehicleKit>().mobileControl()));
    }
    for (const EngineType& type : engineTypes()) {
        if (type.name != ref.type) continue;
        // The component is settled before the field is looked at, so a reference wrong in both
        // ways gets the message about the component.
        const Component* c = componentOn(engine, type, ref);
        if (auto text = type.read(*c, ref.member)) return text;
        throw ScriptError(type.name + " has no field " + ref.member + " (it has " + type.fields +
                          ")");
    }
    return std::nullopt;
}

std::string engineFieldList() {
    std::string out;
    for (const EngineType& type : engineTypes()) {
        out += (out.empty() ? "" : "; ") + type.name + ": " + type.fields;
    }
    // These two are not rows of the table, so they are added by hand and must be kept in step with
    // their branches in engineFieldText.
    return out + "; VehicleKit: mobileControl; MATERIAL:Material: texture, color";
}

}  // namespace bd
