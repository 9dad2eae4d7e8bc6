#include "content/PanelToggle.h"

#include "platform/core/SceneObject.h"

namespace bd {

void PanelToggle::Toggle() {
    if (panel) panel->setActive(!panel->activeSelf());
}

void PanelToggle::Close() {
    if (panel) panel->setActive(false);
}

const TypeInfo& PanelToggle::typeInfo() const {
    static const TypeInfo info = TypeBuilder<PanelToggle>("PanelToggle")
                                     .op("Toggle", &PanelToggle::Toggle)
                                     .op("Close", &PanelToggle::Close)
                                     .field("panel", &PanelToggle::panel)
                                     .build();
    return info;
}

}  // namespace bd
