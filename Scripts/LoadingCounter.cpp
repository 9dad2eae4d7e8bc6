#include "Scripts/LoadingCounter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace bd {

int loadingCountAt(float elapsed, float countDuration, int targetCount) {
    const float share = countDuration > 0 ? std::clamp(elapsed / countDuration, 0.0f, 1.0f) : 1.0f;
    // lrint rounds in the default mode, to nearest with ties to even.
    return static_cast<int>(std::lrint(share * static_cast<float>(targetCount)));
}

void LoadingCounter::onEnable() {
    show(0);
    startSequence(CountTo(maxCount, duration));
}

void LoadingCounter::onDisable() {
    // Hiding the cover already stops the run; a counter switched off on a cover that
    // stays up must stop too, or showing it again would leave two runs on one label.
    stopAllSequences();
    show(0);
}

Sequence LoadingCounter::CountTo(int targetCount, float countDuration) {
    float elapsed = 0;
    int shown = 0;
    while (elapsed < countDuration) {
        elapsed += engine().clock().deltaTime();
        const int n = loadingCountAt(elapsed, countDuration, targetCount);
        if (n != shown) {
            shown = n;
            show(n);
        }
        co_await WaitForNextFrame{};
    }
    show(targetCount);
}

void LoadingCounter::show(int count) {
    if (refs_.has(counterText, "counterText")) counterText->setText(std::to_string(count));
}

const TypeInfo& LoadingCounter::typeInfo() const {
    static const TypeInfo info = [] {
        TypeInfo t = TypeBuilder<LoadingCounter>("LoadingCounter")
                         .field("counterText", &LoadingCounter::counterText)
                         .build();
        const auto fixed = [](Behaviour&, std::string_view, const FieldContext&) { return false; };
        t.addField({"duration", [](const Behaviour&) { return formatFloat(duration); }, fixed});
        t.addField({"maxCount", [](const Behaviour&) { return std::to_string(maxCount); }, fixed});
        return t;
    }();
    return info;
}

}  // namespace bd
