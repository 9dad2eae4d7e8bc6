#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace bd {

// A label. Emits "label" (object path, new text) whenever its text changes; setting the
// text it already shows is no change.
class Text final : public Component {
  public:
    Text() = default;
    explicit Text(std::string initial) : text_(std::move(initial)) {}

    const std::string& text() const { return text_; }
    void setText(std::string text);

    Color color{0.2f, 0.2f, 0.2f, 1};

  private:
    std::string text_;
};

// Shows one text on every label of a list; empty slots, which scenes allow, are skipped.
void setTexts(const std::vector<Text*>& labels, const std::string& text);

}  // namespace bd
