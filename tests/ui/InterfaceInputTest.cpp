#include "platform/ui/InterfaceInput.h"

#include <cmath>
#include <string>

#include "platform/ui/InputField.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/Slider.h"
#include "tests/media/MediaFixture.h"

namespace bd::test {
namespace {

constexpr float kPi = 3.14159265f;

// A 1920x1080 screen (scale 1) with a steering wheel, two pedals, a tilt strip, a slider and
// an input field, each in a place of its own.
class InterfaceInputTest : public MediaFixture {
  protected:
    void SetUp() override {
        start([](Scene& s) {
            SceneObject& canvas = s.createRoot("Canvas");
            canvas.addComponent<LayoutRect>();
            auto control = [&](const char* name, TouchControl::Role role, Anchoring where) {
                SceneObject& o = canvas.addChild(name);
                o.addComponent<LayoutRect>(where);
                o.addComponent<TouchControl>(role);
            };
            control("Wheel", TouchControl::Role::SteeringWheel, Anchoring::box(0, 0, 300, 300, 400, 400));
            control("Gas", TouchControl::Role::Throttle, Anchoring::box(1, 0, -150, 200, 200, 300));
            control("Brake", TouchControl::Role::Brake, Anchoring::box(1, 0, -400, 150, 200, 200));
            control("Tilt", TouchControl::Role::Tilt, Anchoring::box(0.5f, 1, 0, -150, 800, 200));
            SceneObject& slider = canvas.addChild("Volume");
            slider.addComponent<LayoutRect>(Anchoring::box(0.5f, 0.5f, 0, 0, 1000, 100));
            slider.addComponent<Slider>().maxValue = 10;
            SceneObject& field = canvas.addChild("Name");
            field.addComponent<LayoutRect>(Anchoring::box(0.5f, 0.5f, 0, 300, 600, 100));
            field.addComponent<InputField>().characterLimit = 8;
        });
        layout.update(engine, 1920, 1080);
    }
    void hold(float x, float y) { input.pointer(layout, true, x, y); }
    // Drags round the wheel (centre 300,300) at this radius, in steps of 10 degrees
    // clockwise from the top, from step `from` to step `to` (negative: left of the top).
    void turn(int from, int to, float radius) {
        const int dir = to >= from ? 1 : -1;
        for (int step = from;; step += dir) {
            const float a = kPi / 2 - static_cast<float>(step) * kPi / 18;
            hold(300 + radius * std::cos(a), 300 + radius * std::sin(a));
            if (step == to) break;
        }
    }
    void release(float x, float y) { input.pointer(layout, false, x, y); }
    DriveControls drive() {
        host.runFrames(1);
        return engine.input().drive();
    }
    InputField& field() { return *object("Name").getComponent<InputField>(); }

    InterfaceLayout layout;
    InterfaceInput input{engine};
};

TEST_F(InterfaceInputTest, HeldPedalsAndTiltFeedTheDrivingControlsUntilLetGo) {
    struct Case {
        const char* what;
        float x, y;
        DriveControls expected;
    };
    const Case cases[] = {
        {"gas", 1770, 200, {.throttle = 1}},
        {"brake", 1520, 150, {.brake = 1}},
        {"tilt, half right", 1160, 930, {.steer = 0.5f}},
        {"tilt, a quarter left", 760, 930, {.steer = -0.5f}},
        {"beside every control", 960, 800, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hold(c.x, c.y);
        EXPECT_EQ(drive(), c.expected);
        release(c.x, c.y);
        EXPECT_EQ(drive(), DriveControls{});
    }
    // A tilt held and dragged past its end is tilted all the way.
    hold(1300, 930);
    hold(1700, 500);
    EXPECT_EQ(drive(), (DriveControls{.steer = 1}));
    release(1700, 500);
}

TEST_F(InterfaceInputTest, TheWheelSteersByHowFarItIsTurnedAndSpringsBack) {
    // Grip the wheel's top and drag a quarter turn clockwise, through the corner.
    hold(300, 450);
    turn(1, 9, 150);
    const float quarter = kPi / 2 / InterfaceInput::kWheelLock;
    EXPECT_NEAR(drive().steer, quarter, 1e-3) << "clockwise is right";
    EXPECT_NEAR(input.wheelAngle(), -kPi / 2, 1e-3);
    // Back past the centre and a quarter to the left; the pointer may leave the wheel.
    turn(8, -9, 450);
    EXPECT_NEAR(drive().steer, -quarter, 1e-3);
    release(300, 750);
    EXPECT_EQ(drive().steer, 0);
    EXPECT_EQ(input.wheelAngle(), 0);
}

TEST_F(InterfaceInputTest, TheWheelStopsAtFullLock) {
    hold(300, 450);
    turn(1, 108, 150);  // three whole turns clockwise
    EXPECT_FLOAT_EQ(drive().steer, 1);
}

TEST_F(InterfaceInputTest, ASliderFollowsThePointerWhileHeld) {
    struct Case {
        float x;
        float value;
    };
    // The bar runs from x 460 to 1460 for 0 to 10; beyond its ends the value stays at the end.
    const Case cases[] = {{460, 0}, {960, 5}, {1210, 7.5f}, {1800, 10}, {100, 0}};
    hold(960, 540);
    for (const Case& c : cases) {
        hold(c.x, 540);
        host.runFrames(1);
        EXPECT_FLOAT_EQ(object("Volume").getComponent<Slider>()->value, c.value) << "at x " << c.x;
    }
    release(100, 540);
}

TEST_F(InterfaceInputTest, AProgressBarIsNotMovedByADrag) {
    Slider& bar = *object("Volume").getComponent<Slider>();
    bar.interactable = false;
    bar.value = 2;
    hold(960, 540);
    hold(1210, 540);
    host.runFrames(1);
    release(1210, 540);
    host.runFrames(1);
    EXPECT_FLOAT_EQ(bar.value, 2);
    EXPECT_EQ(layout.controlAt(960, 540), nullptr);
}

TEST_F(InterfaceInputTest, ATappedFieldTakesTypedTextUntilEnterOrATapElsewhere) {
    input.typeText("lost");  // no field has the keyboard yet
    hold(960, 840);
    release(960, 840);
    EXPECT_EQ(input.focusedField(), &object("Name"));
    input.typeText("Zoë");
    input.typeText(" K");
    host.runFrames(1);
    EXPECT_EQ(field().text(), "Zoë K");
    input.key(InterfaceInput::Key::Backspace);
    input.key(InterfaceInput::Key::Backspace);
    input.key(InterfaceInput::Key::Backspace);
    host.runFrames(1);
    EXPECT_EQ(field().text(), "Zo") << "a two-byte letter is one character";
    // The field's limit holds for typed text too.
    input.typeText("123456789");
    host.runFrames(1);
    EXPECT_EQ(field().text(), "Zo123456");
    input.key(InterfaceInput::Key::Enter);
    EXPECT_EQ(input.focusedField(), nullptr);
    input.typeText("x");
    host.runFrames(1);
    EXPECT_EQ(field().text(), "Zo123456");
    // Tapped again, then a tap beside it lets it go.
    hold(960, 840);
    release(960, 840);
    hold(100, 1000);
    release(100, 1000);
    EXPECT_EQ(input.focusedField(), nullptr);
}

TEST_F(InterfaceInputTest, AFieldThatIsNotInteractableDoesNotTakeTheKeyboard) {
    field().interactable = false;
    hold(960, 840);
    release(960, 840);
    EXPECT_EQ(input.focusedField(), nullptr);
}

TEST(WithoutLastCharacter, RemovesOneWholeUtf8Sequence) {
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {{"", ""}, {"a", ""}, {"ab", "a"}, {"aé", "a"}, {"a€", "a"},
                          {"a\xF0\x9F\x9A\x8C", "a"}, {"\x80\x80", ""}};
    for (const Case& c : cases) EXPECT_EQ(withoutLastCharacter(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace bd::test
