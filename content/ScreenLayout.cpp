/*
 * Gives objects their place and look through components that are reused when present and added
 * when not, so each helper can be called again on the same object to change it. Placing by path or
 * in a grid ends in place().
 */
#include "content/ScreenLayout.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace bd {

void makeCanvas(SceneObject& canvas) { place(canvas, Anchoring{}); }

void place(SceneObject& object, const Anchoring& where) {
    if (auto* existing = object.getComponent<LayoutRect>()) {
        // Assigns only the Anchoring part, so whatever else the component holds is kept.
        static_cast<Anchoring&>(*existing) = where;
    } else {
        object.addComponent<LayoutRect>(where);
    }
}

// Each path is walked down from `root` one name at a time: "a/b" is the child b of root's child a.
// Among children of the same name the first is taken. A path that leads nowhere is logged and
// skipped, and the rest are still placed.
void placeAll(SceneObject& root, std::initializer_list<Placement> placements) {
    for (const Placement& p : placements) {
        SceneObject* at = &root;
        std::string path = p.path;
        std::size_t start = 0;
        while (at && start <= path.size()) {
            const std::size_t slash = path.find('/', start);
            const std::string name = path.substr(start, slash == std::string::npos ? slash : slash - start);
            SceneObject* next = nullptr;
            for (const auto& c : at->children()) {
                if (c->name() == name) {
                    next = c.get();
                    break;
                }
            }
            at = next;
            // Needed to end the walk: npos + 1 wraps to 0, which would start the path again from
            // its first name.
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        if (!at) {
            root.engine().log().warning("layout: " + root.name() + " has no " + path);
            continue;
        }
        place(*at, p.where);
    }
}

// Lays the cells out row by row from the top left, the whole block centred on (dx, dy) from the
// parent's middle. Five cells of 100 by 50 in 3 columns with gap 10 make 2 rows, 320 by 110: cell
// 0 lies at (-110, 30) and cell 4 at (0, -30). A short last row stays left-aligned, and a null
// cell leaves its slot empty.
void placeGrid(const std::vector<SceneObject*>& cells, int columns, float cellWidth,
               float cellHeight, float gap, float dx, float dy) {
    if (cells.empty() || columns <= 0) return;
    const int count = static_cast<int>(cells.size());
    const int rows = (count + columns - 1) / columns;
    const int across = std::min(count, columns);
    const float width = static_cast<float>(across) * cellWidth + static_cast<float>(across - 1) * gap;
    const float height = static_cast<float>(rows) * cellHeight + static_cast<float>(rows - 1) * gap;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns, col = i % columns;
        const float x = dx - width / 2 + cellWidth / 2 + static_cast<float>(col) * (cellWidth + gap);
        const float y = dy + height / 2 - cellHeight / 2 - static_cast<float>(row) * (cellHeight + gap);
        if (cells[static_cast<std::size_t>(i)])
            place(*cells[static_cast<std::size_t>(i)], at(0.5f, 0.5f, x, y, cellWidth, cellHeight));
    }
}

void styleLabel(SceneObject& object, Color text, Color backing) {
    if (auto* t = object.getComponent<Text>()) t->color = text;
    // A fully transparent backing means none is wanted: no image is added, and one already there
    // keeps its colour.
    if (backing.a > 0) {
        Image* image = object.getComponent<Image>();
        if (!image) image = &object.addComponent<Image>();
        image->color = backing;
    }
}

void setSprite(SceneObject& object, const std::string& sprite, Color tint) {
    Image* image = object.getComponent<Image>();
    if (!image) image = &object.addComponent<Image>();
    image->sprite = sprite;
    image->color = tint;
}

void makeTouchControl(SceneObject& object, TouchControl::Role role, const std::string& sprite) {
    setSprite(object, sprite);
    if (auto* existing = object.getComponent<TouchControl>()) {
        existing->role = role;
    } else {
        object.addComponent<TouchControl>(role);
    }
}

}  // namespace bd
