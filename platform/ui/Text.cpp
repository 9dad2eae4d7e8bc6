/*
 * Sets label texts, singly or over a list; an unchanged text returns early, and a new one is
 * stored before it is emitted.
 */
#include "platform/ui/Text.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace bd {

void Text::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    engine().changes().emit("label", object().path(), text_);
}

void setTexts(const std::vector<Text*>& labels, const std::string& text) {
    for (Text* label : labels) {
        if (label) label->setText(text);
    }
}

}  // namespace bd
