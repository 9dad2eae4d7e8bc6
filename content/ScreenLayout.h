#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/TouchControl.h"

namespace bd {

class SceneObject;

// Giving the scenes' widgets their places on the screen (platform/ui/Layout.h): the
// builders make the widgets, these put them where a landscape phone game has them.
// Positions are in the 1920x1080 reference resolution.

// A finger's width, the least a control is each way: 48 density-independent pixels of a
// landscape phone (some 411 of them high), in reference pixels.
inline constexpr float kFinger = 126;

// Makes the object an interface root covering the screen.
void makeCanvas(SceneObject& canvas);
// Gives the object a layout rectangle, or moves the one it has.
void place(SceneObject& object, const Anchoring& where);

struct Placement {
    const char* path;  // below the root, names joined by '/': "MainMenuPannel/PlayButton"
    Anchoring where;
};
// Places each named descendant; a path that leads nowhere is a fault of the builder and
// is reported in the log, naming the path.
void placeAll(SceneObject& root, std::initializer_list<Placement> placements);

// Cells of a grid, row by row from the top left, centred in their parent at (dx, dy).
void placeGrid(const std::vector<SceneObject*>& cells, int columns, float cellWidth,
               float cellHeight, float gap, float dx = 0, float dy = 0);

// The common shapes: a button of the size given whose centre is at (dx, dy) from the
// anchor point (ax, ay); the whole parent less an inset.
inline Anchoring at(float ax, float ay, float dx, float dy, float width, float height) {
    return Anchoring::box(ax, ay, dx, dy, width, height);
}
inline Anchoring filling(float inset = 0) { return Anchoring::stretch(0, 0, 1, 1, inset); }

// A label's look: its colour, and a rounded backing of this colour behind it (a "pill").
void styleLabel(SceneObject& object, Color text, Color backing = {0, 0, 0, 0});
// A picture on the object, shown under its caption or label.
void setSprite(SceneObject& object, const std::string& sprite, Color tint = {1, 1, 1, 1});
// Makes the object an on-screen driving control drawn by a sprite.
void makeTouchControl(SceneObject& object, TouchControl::Role role, const std::string& sprite);

}  // namespace bd
