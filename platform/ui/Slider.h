#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace bd {

// A bar whose value lies between minValue and maxValue. The value reads and writes like
// a float (slider.value = 0.4f; float v = slider.value;) but is kept in range: a write is
// clamped, and a read is clamped to the range as it is now. A range given the wrong way
// round (min above max) is the range between its two ends. Emits "slider" (object path,
// new value) whenever a write changes the value, notified or not.
class Slider : public Component {
  public:
    class Value {
      public:
        explicit Value(Slider& owner) : owner_(owner) {}
        Value(const Value&) = delete;  // read it as a float instead
        Value& operator=(const Value& other) { return *this = static_cast<float>(other); }
        Value& operator=(float v) {
            owner_.setValue(v);
            return *this;
        }
        operator float() const { return owner_.clamped(raw_); }

      private:
        friend class Slider;
        Slider& owner_;
        float raw_ = 0;
    };

    // A bar that is not interactable only shows its value (a progress bar): the pointer
    // cannot move it.
    bool interactable = true;
    float minValue = 0;
    float maxValue = 1;
    Value value{*this};

    // A value that is not a number is refused with a warning.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // Heard when a write changes the value.
    void addOnValueChanged(std::function<void(float)> listener) {
        listeners_.push_back(std::move(listener));
    }

  private:
    float clamped(float v) const;
    bool store(float v);

    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace bd
