/*
 * Opens and closes one panel, and colours its choices as it opens. The colours are computed only
 * then, so a change made while the panel is open shows at the next opening.
 */
#include "content/PanelToggle.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

namespace bd {

void PanelToggle::Toggle() {
    if (!panel) return;
    panel->setActive(!panel->activeSelf());
    if (!panel->activeSelf()) return;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        auto* image = choices[i] ? choices[i]->getComponent<Image>() : nullptr;
        if (!image) continue;
        // A choice without a counterpart in `shown`, because that list is shorter or holds null
        // there, is painted as not in use.
        const bool used = i < shown.size() && shown[i] && shown[i]->activeSelf();
        image->color = used ? inUse : notInUse;
    }
}

void PanelToggle::Close() {
    if (panel) panel->setActive(false);
}

const TypeInfo& PanelToggle::typeInfo() const {
    static const TypeInfo info = TypeBuilder<PanelToggle>("PanelToggle")
                                     .op("Toggle", &PanelToggle::Toggle)
                                     .op("Close", &PanelToggle::Close)
                                     .field("panel", &PanelToggle::panel)
                                     .field("choices", &PanelToggle::choices)
                                     .field("shown", &PanelToggle::shown)
                                     .build();
    return info;
}

}  // namespace bd
