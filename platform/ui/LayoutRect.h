#pragma once

#include "platform/core/Component.h"

namespace bd {

// Anchors are fractions of the parent's rectangle (0,0 bottom left, 1,1 top right);
// offsets are in pixels of the reference resolution and are added to the anchored
// corners. A plain value, so layouts can be written as tables.
struct Anchoring {
    float anchorMinX = 0, anchorMinY = 0, anchorMaxX = 1, anchorMaxY = 1;
    float offsetMinX = 0, offsetMinY = 0, offsetMaxX = 0, offsetMaxY = 0;

    // A box of a fixed size whose centre sits at the anchor point (ax, ay) moved by
    // (dx, dy): a button in a corner, a panel in the middle.
    static Anchoring box(float ax, float ay, float dx, float dy, float width, float height) {
        return {ax, ay, ax, ay, dx - width / 2, dy - height / 2, dx + width / 2, dy + height / 2};
    }
    // The part of the parent between the anchors, less an inset on every side.
    static Anchoring stretch(float minX, float minY, float maxX, float maxY, float inset = 0) {
        return {minX, minY, maxX, maxY, inset, inset, -inset, -inset};
    }
};

// Where a widget sits on the screen, as a phone game lays out its interface. The
// screen's root rectangle is the whole window; reference pixels are the reference
// resolution fitted inside it (the height decides on wide screens, the width on narrow
// ones), so the interface keeps its proportions on 16:9, 19.5:9 and 4:3. A widget
// without a layout rectangle is placed by its parent's (a panel stacks such children
// readably). See platform/ui/Layout.h.
class LayoutRect : public Component, public Anchoring {
  public:
    static constexpr float kReferenceWidth = 1920;
    static constexpr float kReferenceHeight = 1080;

    LayoutRect() = default;
    explicit LayoutRect(const Anchoring& a) : Anchoring(a) {}
    LayoutRect(float minX, float minY, float maxX, float maxY)
        : Anchoring{minX, minY, maxX, maxY} {}
};

}  // namespace bd
