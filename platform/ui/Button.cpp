#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace bd {

void Button::addOnClick(Behaviour& target, std::string operation, std::optional<int> argument) {
    const TypeInfo::Operation* op = target.typeInfo().findOperation(operation);
    const std::string where = "Button " + object().path() + ": ";
    if (!op) {
        engine().log().warning(where + target.typeName() + " has no operation " + operation);
    } else if (op->takesInt && !argument) {
        engine().log().warning(where + operation + " takes an integer; 0 will be passed");
    } else if (!op->takesInt && argument) {
        engine().log().warning(where + operation + " takes no argument; it is ignored");
    }
    bindings_.push_back({target.handleAs<Behaviour>(), std::move(operation), argument});
}

bool Button::pressable() const {
    return interactable && object().activeInHierarchy();
}

void Button::press(std::string_view by) {
    if (!pressable()) return;
    // The press, by name, so that a recording can replay the player's.
    engine().changes().emit("tap", object().path(), by);
    // An operation may bind or unbind, or switch this button off: walk a copy.
    const std::vector<Binding> calls = bindings_;
    for (const Binding& b : calls) {
        if (Behaviour* target = b.target.get())
            target->callOperation(b.operation, b.argument.value_or(0));
    }
}

}  // namespace bd
