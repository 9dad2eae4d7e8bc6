/*
 * Holds the text of an entry field and passes each new text through one filter before storing it.
 * The player's edit is announced on the change feed and then takes the same path as a change from
 * code, which calls the listeners only if the filtered text differs.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

#include <cctype>

namespace bd {

std::string InputField::filtered(const std::string& text, ContentType type, int limit) {
    std::string out;
    if (type == ContentType::Standard) {
        out = text;
    } else {
        for (char c : text) {
            // A minus counts only while nothing has been kept, so "--5-3" gives "-53". The cast is
            // needed because isdigit is undefined for negative char values.
            if (std::isdigit(static_cast<unsigned char>(c)) || (c == '-' && out.empty())) {
                out += c;
            }
        }
    }
    // The limit applies after filtering, so dropped characters use none of it: "a1b2c3" with limit
    // 2 gives "12".
    if (limit > 0 && out.size() > static_cast<std::size_t>(limit)) {
        out.resize(static_cast<std::size_t>(limit));
    }
    return out;
}

void InputField::setTextWithoutNotify(std::string text) {
    text_ = filtered(text, contentType, characterLimit);
}

void InputField::setText(std::string text) {
    std::string next = filtered(text, contentType, characterLimit);
    // Compared after filtering: typing a letter into a number field changes nothing and calls no
    // listener.
    if (next == text_) return;
    text_ = std::move(next);
    // A listener may add listeners: call the ones there were.
    const auto listeners = listeners_;
    // A listener may set the text again; the copy gives every listener of this round the same
    // value.
    const std::string now = text_;
    for (const auto& l : listeners) l(now);
}

void InputField::userEdit(std::string text) {
    if (!interactable) return;
    engine().changes().emit("type", object().path(), text);
    setText(std::move(text));
}

}  // namespace bd
