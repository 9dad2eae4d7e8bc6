/*
 * Turns pointer positions and keys into widget actions and driving controls. Going down picks one
 * control under the pointer and remembers it by handle; moves then act on that control, wherever
 * the pointer is, until it goes up. Changes to buttons, sliders and fields are queued on the
 * engine and look their object up again when they run, while driving controls are handed to the
 * engine's input whenever they differ from the last ones.
 */
#include "platform/ui/InterfaceInput.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"

namespace bd {

namespace {
constexpr float kPi = 3.14159265358979f;

// Brings a difference of two angles to the short way round, above -pi and up to pi. From 3.1 to
// -3.1 the plain difference is -6.2, but the pointer moved only about 0.08 across the seam.
float wrapAngle(float a) {
    while (a > kPi) a -= 2 * kPi;
    while (a <= -kPi) a += 2 * kPi;
    return a;
}

// Runs the action on the object's component next frame, if both are still there.
template <class C, class F>
void later(Engine& engine, Handle<SceneObject> object, F action) {
    // Both are captured by value, as the caller has returned by the time the event runs.
    engine.queueHostEvent([object, action] {
        if (SceneObject* o = object.get()) {
            if (C* c = o->getComponent<C>()) action(*c);
        }
    });
}
}  // namespace

// "aé" is the bytes 61 C3 A9: the step back passes A9, stops at C3 and leaves "a". Empty text
// stays empty.
std::string withoutLastCharacter(std::string_view utf8) {
    std::size_t end = utf8.size();
    if (end == 0) return {};
    --end;
    // Continuation bytes are 10xxxxxx: step back to the sequence's first byte.
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
    return std::string(utf8.substr(0, end));
}

SceneObject* InterfaceInput::pressedButton() const {
    return pressedOver_ ? pressed_.get() : nullptr;
}
SceneObject* InterfaceInput::focusedField() const { return field_.get(); }
SceneObject* InterfaceInput::heldControl() const { return control_.get(); }

void InterfaceInput::pointer(const InterfaceLayout& layout, bool down, float x, float y) {
    const bool wentDown = down && !down_;
    const bool wentUp = !down && down_;
    down_ = down;
    SceneObject* under = layout.controlAt(x, y);

    if (wentDown) {
        // Done before press(), so a tap on another field moves the focus there and a tap on
        // nothing ends it.
        if (SceneObject* f = field_.get(); f && f != under) field_.reset();
        if (under) press(*under);
        if (SceneObject* c = control_.get()) {
            // The rectangle is taken once, when the pointer goes down, and drag() measures against
            // it until the release. A slider and a touch control can share it because press()
            // picks only one of them.
            if (const auto* placed = layout.find(*c)) controlRect_ = placed->rect;
        }
        if (SceneObject* s = slider_.get()) {
            if (const auto* placed = layout.find(*s)) controlRect_ = placed->rect;
        }
    }
    // Worked out again on every call, so sliding off a button and back before letting go still
    // presses it.
    if (pressed_) pressedOver_ = under == pressed_.get();
    // Runs in the same call as the press too, so a slider jumps to the tapped place and a pedal
    // acts without any movement.
    if (down) drag(x, y);
    if (wentUp) {
        // Queued before the handle is cleared below; the event keeps its own copy.
        if (pressed_ && pressedOver_) later<Button>(engine_, pressed_, [](Button& b) { b.press(); });
        pressed_.reset();
        pressedOver_ = false;
        slider_.reset();
        releaseControl();
    }
}

void InterfaceInput::press(SceneObject& object) {
    // A driving control drawn as a button (the arrows) drives while held.
    if (const auto* touch = object.getComponent<TouchControl>()) {
        control_ = object.handle();
        role_ = touch->role;
    } else if (object.getComponent<Button>()) {
        pressed_ = object.handle();
        pressedOver_ = true;
    } else if (object.getComponent<Slider>()) {
        slider_ = object.handle();
    } else if (object.getComponent<InputField>()) {
        field_ = object.handle();
    }
}

void InterfaceInput::drag(float x, float y) {
    if (slider_) {
        const float w = controlRect_.width();
        // The pointer may be beyond either end while held, hence the clamp. With the left edge at
        // 100 and a width of 200, x = 150 gives 0.25, which is 2.5 on a slider from 0 to 10.
        const float t = w > 0 ? std::clamp((x - controlRect_.x0) / w, 0.0f, 1.0f) : 0;
        later<Slider>(engine_, slider_, [t](Slider& s) {
            s.value = s.minValue + t * (s.maxValue - s.minValue);
        });
    }
    if (!control_) return;
    // Starts neutral each time, so only the held control's own input is set.
    DriveControls d;
    const float cx = controlRect_.centerX(), cy = controlRect_.centerY();
    switch (role_) {
        case TouchControl::Role::SteeringWheel: {
            const float angle = std::atan2(y - cy, x - cx);
            // The first call only notes where the wheel was gripped, so taking hold of it at any
            // point does not turn it.
            if (!wheelHeld_) lastAngle_ = angle, wheelHeld_ = true;
            // Small turns are added up instead of using the pointer's angle itself, which would
            // jump where atan2 goes from pi to -pi.
            wheelAngle_ = std::clamp(wheelAngle_ + wrapAngle(angle - lastAngle_), -kWheelLock,
                                     kWheelLock);
            // Follows the pointer even at full lock, so turning back takes effect at once, without
            // first undoing the excess.
            lastAngle_ = angle;
            // Turning the wheel clockwise steers right.
            d.steer = -wheelAngle_ / kWheelLock;
            break;
        }
        case TouchControl::Role::Tilt: {
            const float half = controlRect_.width() / 2;
            // Measured from the centre: on a width of 200, 50 to the right gives 0.5. A rectangle
            // without width steers straight.
            d.steer = half > 0 ? std::clamp((x - cx) / half, -1.0f, 1.0f) : 0;
            break;
        }
        case TouchControl::Role::SteerLeft: d.steer = -1; break;
        case TouchControl::Role::SteerRight: d.steer = 1; break;
        case TouchControl::Role::Throttle: d.throttle = 1; break;
        case TouchControl::Role::Brake: d.brake = 1; break;
        case TouchControl::Role::Handbrake: d.handbrake = 1; break;
        case TouchControl::Role::Horn: d.horn = true; break;
    }
    sendDrive(d);
}

void InterfaceInput::releaseControl() {
    // Both are tested, since controls that are not neutral have to be cleared even when no control
    // is held.
    if (!control_ && drive_ == DriveControls{}) return;
    control_.reset();
    wheelHeld_ = false;
    // The wheel springs back to the centre as a player lets go of it.
    wheelAngle_ = 0;
    sendDrive({});
}

void InterfaceInput::sendDrive(const DriveControls& controls) {
    if (controls == drive_) return;
    drive_ = controls;
    engine_.input().setDrive(controls);
}

void InterfaceInput::typeText(std::string_view utf8) {
    if (!field_ || utf8.empty()) return;
    // The text is read when the event runs, not now, so two entries typed in one frame both end up
    // in the field. The string is a copy because the view may not last until then.
    later<InputField>(engine_, field_, [typed = std::string(utf8)](InputField& f) {
        f.userEdit(f.text() + typed);
    });
}

void InterfaceInput::key(Key key) {
    if (!field_) return;
    if (key == Key::Backspace) {
        later<InputField>(engine_, field_, [](InputField& f) {
            // Backspace in an empty field makes no edit, so no "type" is emitted for it.
            if (!f.text().empty()) f.userEdit(withoutLastCharacter(f.text()));
        });
    } else {
        // Enter and Escape do the same: the field loses the keyboard and keeps its text.
        field_.reset();
    }
}

}  // namespace bd
