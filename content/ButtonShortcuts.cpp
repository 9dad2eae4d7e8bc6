/*
 * Presses on-screen buttons for driving actions: each update asks the stored choice of every
 * action pressed in that frame.
 */
#include "content/ButtonShortcuts.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

namespace bd {

void ButtonShortcuts::add(DriveAction action, std::vector<Button*> buttons) {
    add(action, [buttons = std::move(buttons)]() -> Button* {
        for (Button* b : buttons) {
            // Checked at press time, so earlier buttons win and null entries are skipped.
            if (b && b->pressable()) return b;
        }
        return nullptr;
    });
}

void ButtonShortcuts::onUpdate() {
    const Input& input = engine().input();
    for (auto& [action, choose] : shortcuts_) {
        if (!input.actionPressed(action)) continue;
        if (Button* b = choose()) b->press("shortcut");
    }
}

}  // namespace bd
