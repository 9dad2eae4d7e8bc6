#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/ui/InterfaceInput.h"

namespace bd {

class Engine;
class InterfaceLayout;
class SceneObject;

// Draws the interface of the loaded scenes over the world, as a landscape phone game
// draws it: panels, labels in a real font, buttons with their pressed and disabled looks,
// images and raw images, sliders, input fields with a caret, the on-screen driving
// controls, and over everything the simulated ad network's ads and banners. It also takes
// the pointer and the keyboard for the widgets. It does not draw the world, open a window
// or read devices: the host calls it after the world each frame, with the GL context
// current, and hands it the pointer and the keys.
class InterfacePainter {
  public:
    using Key = InterfaceInput::Key;

    explicit InterfacePainter(Engine& engine);
    InterfacePainter(const InterfacePainter&) = delete;
    InterfacePainter& operator=(const InterfacePainter&) = delete;
    ~InterfacePainter();

    // Lays out and draws the interface over what the framebuffer holds.
    void paint(int framebufferWidth, int framebufferHeight);
    // The pointer in framebuffer pixels from the bottom left: on every press, release and
    // move. Acts on the layout of the last paint.
    void pointer(bool down, float x, float y);
    // Typed text and editing keys, for the input field that has the keyboard.
    void typeText(std::string_view utf8);
    void key(Key key);
    // Whether an input field has the keyboard now (so the host keeps typed keys from the
    // driving controls).
    bool wantsKeyboard() const;

    const InterfaceLayout& layout() const;

    // How a widget's own text was drawn in the last paint: the size its lines were fitted
    // to, in pixels, and whether they fit its box. None when it shows no text (or the font
    // is missing).
    struct DrawnText {
        float size = 0;
        bool fits = false;
    };
    std::optional<DrawnText> drawnText(const SceneObject& object) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bd
