#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace bd {

// A one-line text entry. Text reaching it, from the player or from code, is first
// filtered to the content type and the character limit; value-changed listeners hear
// every change of the text, whoever made it (setTextWithoutNotify is the quiet way). The
// player's edit emits "type" (the field's path, the text as given).
class InputField : public Component {
  public:
    enum class ContentType { Standard, IntegerNumber };

    // Changing the type leaves the present text as it is; it applies to what comes next.
    ContentType contentType = ContentType::Standard;
    void setContentType(ContentType type) { contentType = type; }
    int characterLimit = 0;  // 0: no limit
    bool interactable = true;
    // Shown in grey while the field is empty, to say what goes in it; never its text.
    std::string placeholder;

    const std::string& text() const { return text_; }
    void setText(std::string text);
    void setTextWithoutNotify(std::string text);
    // The player's edit, given as the whole new text. Ignored unless interactable.
    void userEdit(std::string text);

    void addOnValueChanged(std::function<void(const std::string&)> listener) {
        listeners_.push_back(std::move(listener));
    }
    void removeAllOnValueChanged() { listeners_.clear(); }

    // IntegerNumber keeps the digits and one minus sign in front; Standard keeps all.
    static std::string filtered(const std::string& text, ContentType type, int limit);

  private:
    std::string text_;
    std::vector<std::function<void(const std::string&)>> listeners_;
};

}  // namespace bd
