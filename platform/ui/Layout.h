#pragma once

#include <cstddef>
#include <vector>

namespace bd {

class Button;
class Engine;
class SceneObject;

// A rectangle of the screen in pixels from the bottom left.
struct UiRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    float centerX() const { return (x0 + x1) / 2; }
    float centerY() const { return (y0 + y1) / 2; }
    bool contains(float x, float y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

// A turn in the screen's plane: the point (x, y) is drawn at R(angle) (x, y) + (dx, dy),
// the angle in radians counterclockwise. A widget turned about the screen's normal (the
// spin wheel) is drawn turned about its centre, and its children turn with it.
struct UiTurn {
    float angle = 0, dx = 0, dy = 0;

    bool none() const { return angle == 0 && dx == 0 && dy == 0; }
    void apply(float& x, float& y) const;
    // This turn after a turn by `angle` about the point (cx, cy).
    UiTurn then(float angle, float cx, float cy) const;
};

// Where every widget of the interface is on a screen of a given size, and what the pointer
// is on. An interface root is a root object of a loaded scene that carries a LayoutRect
// (a canvas); it covers the whole screen. Below it:
// - a widget with a LayoutRect is placed by its anchors and offsets in its parent's
//   rectangle; offsets are reference pixels times the screen's scale;
// - a widget without one, directly on a canvas, covers the canvas (a full-screen panel);
// - deeper, the children without one are stacked from the top of their parent in rows
//   of a readable height, or side by side when the parent is a single row itself.
// Only active objects are placed; the list is in drawing order (parents before children,
// siblings in order), so later widgets are drawn over earlier ones.
class InterfaceLayout {
  public:
    struct Placed {
        SceneObject* object = nullptr;
        UiRect rect;
        int depth = 0;
        // How the rectangle is drawn: turned by the widget's own turn about the screen's
        // normal and its ancestors'. The pointer sees the rectangle as laid out.
        UiTurn turn;
    };

    // How many screen pixels one reference pixel is: the reference resolution fitted
    // inside the screen, so nothing laid out for 1920x1080 falls off a narrower screen.
    static float scaleFor(float width, float height);

    // Lays out the interface roots of the persistent scene and the active scene.
    void update(const Engine& engine, float width, float height);
    // Lays out these roots alone (tests, tools).
    void update(const std::vector<SceneObject*>& roots, float width, float height);

    float scale() const { return scale_; }
    float width() const { return width_; }
    float height() const { return height_; }
    const std::vector<Placed>& widgets() const { return placed_; }
    // Null when the object was not laid out (inactive, or not under a canvas).
    const Placed* find(const SceneObject& object) const;

    // The topmost object under the pixel that takes the pointer: an enabled image that
    // shows something, a raw image with a texture, a button, slider, input field or touch
    // control. Labels let the pointer through.
    SceneObject* pointerTarget(float x, float y) const;
    // The control that the pointer acts on at this pixel: the topmost target, or its
    // nearest ancestor, that has a button, slider, input field or touch control, when that
    // control can be used now (a button must be pressable, a field interactable). What
    // covers a control (a panel, a disabled button) keeps the pointer from it.
    SceneObject* controlAt(float x, float y) const;
    // The button that a click on this pixel presses, if any.
    Button* buttonAt(float x, float y) const;

  private:
    void placeTree(SceneObject& object, const UiRect& rect, int depth, const UiTurn& parentTurn);
    void stackChildren(const std::vector<SceneObject*>& children, const UiRect& parent, int depth);

    float width_ = 0, height_ = 0, scale_ = 1;
    std::vector<Placed> placed_;
};

class LayoutRect;
// The rectangle a LayoutRect gives inside its parent's, at this scale.
UiRect anchoredRect(const LayoutRect& layout, const UiRect& parent, float scale);

}  // namespace bd
