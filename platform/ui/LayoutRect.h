#pragma once

#include "platform/core/Component.h"

namespace bd {

// Where a widget sits on the screen, as a phone game lays out its interface: anchors are
// fractions of the parent's rectangle (0,0 bottom left, 1,1 top right), offsets are in
// pixels of the reference resolution and are added to the anchored corners. The screen's
// root rectangle is the reference resolution scaled to fit the window's height, so the
// interface keeps its proportions on 16:9, 19.5:9 and 4:3. A widget without a layout
// rectangle is placed by its parent's (a panel stacks such children readably).
class LayoutRect : public Component {
  public:
    static constexpr float kReferenceWidth = 1920;
    static constexpr float kReferenceHeight = 1080;

    LayoutRect() = default;
    LayoutRect(float minX, float minY, float maxX, float maxY)
        : anchorMinX(minX), anchorMinY(minY), anchorMaxX(maxX), anchorMaxY(maxY) {}

    float anchorMinX = 0, anchorMinY = 0, anchorMaxX = 1, anchorMaxY = 1;
    float offsetMinX = 0, offsetMinY = 0, offsetMaxX = 0, offsetMaxY = 0;
};

}  // namespace bd
