/*
 * Switches on the children at indices 0 to 3 and logs a warning if one of them does not exist.
 */
#include "Scripts/TavixControl.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace bd {

namespace {
constexpr int kRevealed = 4;
}

void TavixControl::onEnable() {
    // With three children, 0 to 2 are switched on and 3 is warned about. warned_ is never reset,
    // so one object warns once, naming the first missing index.
    for (int i = 0; i < kRevealed; ++i) {
        if (SceneObject* c = object().child(i)) {
            c->setActive(true);
        } else if (!warned_) {
            // A scene fault: the children it has are revealed all the same.
            warned_ = true;
            engine().log().warning("TavixControl: '" + object().path() + "' has no child " +
                                   std::to_string(i) + " (it has " +
                                   std::to_string(object().childCount()) + "); it is skipped");
        }
    }
}

const TypeInfo& TavixControl::typeInfo() const {
    static const TypeInfo info = TypeBuilder<TavixControl>("TavixControl").build();
    return info;
}

}  // namespace bd
