/*
 * Builds the menu's panels, labels and buttons, each as a new child of the object passed in, and
 * hands back a reference the caller can keep in the controller's fields. No place on the screen is
 * set here.
 */
#include "content/MainMenuParts.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bd {

SceneObject& menuPanel(SceneObject& parent, std::string name, bool shown) {
    SceneObject& panel = parent.addChild(std::move(name));
    panel.setActive(shown);
    panel.addComponent<Image>().color = {0.1f, 0.15f, 0.25f, 1};  // opaque over what is behind
    return panel;
}

Text& menuLabel(SceneObject& parent, std::string name, std::string text) {
    Text& label = parent.addChild(std::move(name)).addComponent<Text>(std::move(text));
    label.color = {1, 1, 1, 1};  // on the menu's dark panels
    return label;
}

Button& menuButton(SceneObject& parent, std::string name, std::string caption, Behaviour& target,
                   std::string operation, std::optional<int> argument) {
    SceneObject& o = parent.addChild(std::move(name));
    o.addComponent<Image>().color = {0.95f, 0.75f, 0.2f, 1};
    o.addComponent<Text>(std::move(caption)).color = {0.15f, 0.1f, 0.05f, 1};
    Button& button = o.addComponent<Button>();
    // The operation is given by name, so the compiler cannot check that the target has it.
    button.addOnClick(target, std::move(operation), argument);
    return button;
}

// Entry 3 of "prize" becomes "prize[3]", the name a wheel label gets.
std::string menuEntryName(std::string_view field, int index) {
    return std::string(field) + "[" + std::to_string(index) + "]";
}

}  // namespace bd
