/*
 * Keeps the named parameters in a flat list searched from the front, so a lookup takes longer the
 * more names have been set.
 */
#include "platform/media/AnimationController.h"

#include <algorithm>

namespace bd {

void AnimationController::setBool(std::string_view name, bool value) {
    auto it = std::find_if(bools_.begin(), bools_.end(),
                           [&](const auto& entry) { return entry.first == name; });
    if (it == bools_.end()) {
        bools_.emplace_back(std::string(name), value);
    } else {
        it->second = value;
    }
}

bool AnimationController::getBool(std::string_view name) const {
    auto it = std::find_if(bools_.begin(), bools_.end(),
                           [&](const auto& entry) { return entry.first == name; });
    // Reading an unknown name adds no entry.
    return it != bools_.end() && it->second;
}

}  // namespace bd
