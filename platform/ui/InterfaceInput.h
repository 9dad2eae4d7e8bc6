#pragma once

#include <string_view>

#include "platform/core/Handle.h"
#include "platform/core/Input.h"
#include "platform/ui/Layout.h"
#include "platform/ui/TouchControl.h"

namespace bd {

class Engine;
class SceneObject;

// What the player's pointer and keys do to the widgets, as on a phone: a button is pressed
// when the pointer goes up on the button it went down on; a slider follows the pointer
// while held; an input field takes the keyboard once tapped, until Enter, Escape or a tap
// elsewhere; a touch control feeds the driving controls while held. Everything that
// reaches the game runs as a host event at the start of the next frame.
class InterfaceInput {
  public:
    enum class Key { Backspace, Enter, Escape };

    // The steering wheel turns at most this far either way (radians) for full lock: three
    // eighths of a turn, so that at full lock its top mark still shows the side it turns to
    // (at three quarters, full lock left put the mark where a quarter turn right would).
    static constexpr float kWheelLock = 2.35619449f;

    explicit InterfaceInput(Engine& engine) : engine_(engine) {}

    // The pointer, in pixels from the bottom left of the screen the layout was made for;
    // called on every change of the held state or the position.
    void pointer(const InterfaceLayout& layout, bool down, float x, float y);
    void typeText(std::string_view utf8);
    void key(Key key);

    // What the painter shows.
    SceneObject* pressedButton() const;   // held down on, with the pointer still over it
    SceneObject* focusedField() const;
    SceneObject* heldControl() const;     // a touch control being held
    float wheelAngle() const { return wheelAngle_; }  // counter-clockwise, radians
    const DriveControls& touchDrive() const { return drive_; }

  private:
    void press(SceneObject& object);
    void drag(float x, float y);
    void releaseControl();
    void sendDrive(const DriveControls& controls);

    Engine& engine_;
    bool down_ = false;
    Handle<SceneObject> pressed_;
    bool pressedOver_ = false;
    Handle<SceneObject> slider_;
    Handle<SceneObject> field_;
    Handle<SceneObject> control_;
    TouchControl::Role role_ = TouchControl::Role::Throttle;
    UiRect controlRect_;
    bool wheelHeld_ = false;
    float lastAngle_ = 0, wheelAngle_ = 0;
    DriveControls drive_;
};

// The text less its last character, a whole UTF-8 sequence.
std::string withoutLastCharacter(std::string_view utf8);

}  // namespace bd
