#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/SceneObject.h"

namespace bd {

float Slider::clamped(float v) const {
    // A range set the wrong way round is the range between its ends, not undefined
    // behaviour in std::clamp.
    const auto [low, high] = std::minmax(minValue, maxValue);
    return std::clamp(v, low, high);
}

bool Slider::store(float v) {
    if (!std::isfinite(v)) {
        engine().log().warning("Slider " + object().path() +
                               " refused a value that is not a number");
        return false;
    }
    const float before = value;
    value.raw_ = clamped(v);
    const bool changed = static_cast<float>(value) != before;
    // The player's drag and the game's own writes alike, as labels report their texts.
    if (changed) engine().changes().emit("slider", object().path(), formatFloat(value));
    return changed;
}

void Slider::setValueWithoutNotify(float v) {
    store(v);
}

void Slider::setValue(float v) {
    if (!store(v)) return;
    const auto listeners = listeners_;
    const float now = value;
    for (const auto& l : listeners) l(now);
}

}  // namespace bd
