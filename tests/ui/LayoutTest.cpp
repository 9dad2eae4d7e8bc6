#include "platform/ui/Layout.h"

#include <gtest/gtest.h>

#include <tuple>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace bd::test {
namespace {

// A canvas built by hand: objects made outside any scene, laid out as roots.
class LayoutTest : public ::testing::Test {
  protected:
    SceneObject& canvas() {
        SceneObject& c = *roots.emplace_back(std::make_unique<SceneObject>(engine, "Canvas"));
        c.addComponent<LayoutRect>();
        return c;
    }
    SceneObject& placedAt(SceneObject& parent, std::string name, Anchoring rect) {
        SceneObject& o = parent.addChild(std::move(name));
        o.addComponent<LayoutRect>(rect);
        return o;
    }
    void layOut(float w, float h) {
        std::vector<SceneObject*> list;
        for (auto& r : roots) list.push_back(r.get());
        layout.update(list, w, h);
    }
    UiRect rectOf(const SceneObject& o) {
        const auto* p = layout.find(o);
        EXPECT_NE(p, nullptr) << o.path() << " was not laid out";
        return p ? p->rect : UiRect{};
    }

    Engine engine;
    std::vector<std::unique_ptr<SceneObject>> roots;
    InterfaceLayout layout;
};

Anchoring corner(float ax, float ay, float x0, float y0, float x1, float y1) {
    return {ax, ay, ax, ay, x0, y0, x1, y1};
}

TEST_F(LayoutTest, AnchorsAndOffsetsScaleWithTheScreenAndKeepCornersInPlace) {
    SceneObject& c = canvas();
    // A 200x100 button 20 reference pixels in from the top right corner.
    SceneObject& pause = placedAt(c, "Pause", corner(1, 1, -220, -120, -20, -20));
    // A bar across the bottom, stretched between the sides.
    Anchoring bar{0, 0, 1, 0};
    bar.offsetMaxY = 100;
    SceneObject& bottom = placedAt(c, "Bar", bar);

    struct Case {
        float w, h;
        float scale;
        UiRect pause, bottom;
    };
    const Case cases[] = {
        {1920, 1080, 1, {1700, 960, 1900, 1060}, {0, 0, 1920, 100}},
        {960, 540, 0.5f, {850, 480, 950, 530}, {0, 0, 960, 50}},
        // 19.5:9: the height decides, the extra width goes between the corners.
        {2340, 1080, 1, {2120, 960, 2320, 1060}, {0, 0, 2340, 100}},
        // 4:3: the width decides, so the reference layout still fits across.
        {1440, 1080, 0.75f, {1275, 990, 1425, 1065}, {0, 0, 1440, 75}},
    };
    for (const Case& k : cases) {
        layOut(k.w, k.h);
        SCOPED_TRACE(testing::Message() << k.w << "x" << k.h);
        EXPECT_FLOAT_EQ(layout.scale(), k.scale);
        EXPECT_EQ(rectOf(c), (UiRect{0, 0, k.w, k.h}));
        EXPECT_EQ(rectOf(pause), k.pause);
        EXPECT_EQ(rectOf(bottom), k.bottom);
    }
}

TEST_F(LayoutTest, AChildIsPlacedInsideItsParentsRectangle) {
    SceneObject& c = canvas();
    SceneObject& panel = placedAt(c, "Panel", corner(0.5f, 0.5f, -400, -300, 400, 300));
    // The right half of the panel, less 10 reference pixels all round.
    const Anchoring half = Anchoring::stretch(0.5f, 0, 1, 1, 10);
    SceneObject& inner = placedAt(panel, "Inner", half);
    layOut(960, 540);
    EXPECT_EQ(rectOf(panel), (UiRect{280, 120, 680, 420}));
    EXPECT_EQ(rectOf(inner), (UiRect{485, 125, 675, 415}));
}

TEST_F(LayoutTest, APanelWithoutARectangleOnTheCanvasCoversTheScreen) {
    SceneObject& c = canvas();
    SceneObject& panel = c.addChild("Panel");
    layOut(1280, 720);
    EXPECT_EQ(rectOf(panel), (UiRect{0, 0, 1280, 720}));
}

TEST_F(LayoutTest, ChildrenWithoutRectanglesAreStackedFromTheTopInOrder) {
    SceneObject& c = canvas();
    SceneObject& panel = placedAt(c, "Panel", corner(0.5f, 0.5f, -500, -450, 500, 450));
    panel.addChild("Title").addComponent<Text>("Settings");
    SceneObject& hidden = panel.addChild("Hidden");
    hidden.addComponent<Button>();
    hidden.setActive(false);
    for (const char* b : {"One", "Two", "Three"}) panel.addChild(b).addComponent<Button>();
    layOut(1920, 1080);

    const UiRect p = rectOf(panel);
    float above = p.y1;
    for (const char* name : {"Title", "One", "Two", "Three"}) {
        SCOPED_TRACE(name);
        const UiRect r = rectOf(*panel.findDescendant(name));
        EXPECT_LE(r.y1, above) << "rows overlap or run out of order";
        EXPECT_GE(r.x0, p.x0);
        EXPECT_LE(r.x1, p.x1);
        EXPECT_GE(r.y0, p.y0);
        EXPECT_GE(r.height(), 40) << "a row too low to read";
        EXPECT_NEAR(r.centerX(), p.centerX(), 0.01);
        above = r.y0;
    }
    // An inactive child is not laid out and leaves no gap.
    EXPECT_EQ(layout.find(hidden), nullptr);
    EXPECT_LT(rectOf(*panel.findDescendant("Title")).y0 - rectOf(*panel.findDescendant("One")).y1,
              30);
}

TEST_F(LayoutTest, TooManyRowsShrinkToFitTheirPanel) {
    SceneObject& c = canvas();
    SceneObject& panel = placedAt(c, "Panel", corner(0.5f, 0.5f, -300, -300, 300, 300));
    for (int i = 0; i < 12; ++i) panel.addChild("B" + std::to_string(i)).addComponent<Button>();
    layOut(1920, 1080);
    const UiRect p = rectOf(panel);
    const UiRect last = rectOf(*panel.findDescendant("B11"));
    EXPECT_GE(last.y0, p.y0);
}

TEST_F(LayoutTest, TheChildrenOfASingleRowStandSideBySide) {
    SceneObject& c = canvas();
    SceneObject& panel = placedAt(c, "Panel", corner(0.5f, 0.5f, -400, -400, 400, 400));
    SceneObject& row = panel.addChild("Row");
    SceneObject& slider = row.addChild("Slider");
    slider.addComponent<Slider>();
    SceneObject& number = row.addChild("Number");
    number.addComponent<Text>("40%");
    layOut(1920, 1080);
    const UiRect r = rectOf(row), a = rectOf(slider), b = rectOf(number);
    EXPECT_EQ(a.y0, r.y0);
    EXPECT_EQ(a.y1, r.y1);
    EXPECT_FLOAT_EQ(a.x1, b.x0);
    EXPECT_FLOAT_EQ(b.x1, r.x1);
}

TEST_F(LayoutTest, OnlyActiveRootsWithALayoutRectAreInterface) {
    SceneObject& world = *roots.emplace_back(std::make_unique<SceneObject>(engine, "Bus"));
    world.addChild("Label").addComponent<Text>("not on a canvas");
    SceneObject& off = canvas();
    off.addChild("Panel");
    off.setActive(false);
    layOut(1280, 720);
    EXPECT_TRUE(layout.widgets().empty());
}

// Hit testing. Each case builds a small canvas and clicks one pixel.
TEST_F(LayoutTest, TheTopmostUsableButtonUnderThePointerIsHit) {
    SceneObject& c = canvas();
    auto button = [&](SceneObject& parent, const char* name, Anchoring r) -> Button& {
        SceneObject& o = placedAt(parent, name, r);
        o.addComponent<Image>();
        return o.addComponent<Button>();
    };
    Button& below = button(c, "Below", corner(0, 0, 0, 0, 400, 400));
    Button& above = button(c, "Above", corner(0, 0, 200, 200, 600, 600));
    Button& greyed = button(c, "Greyed", corner(0, 0, 1000, 0, 1200, 200));
    greyed.interactable = false;
    button(c, "Gone", corner(0, 0, 1400, 0, 1600, 200)).object().setActive(false);
    // An icon on a button passes the click to the button.
    Button& withIcon = button(c, "WithIcon", corner(0, 0, 0, 800, 200, 1000));
    placedAt(withIcon.object(), "Icon", Anchoring{}).addComponent<Image>().sprite = "coin";
    // A label and a clear panel let the pointer through; a tinted panel does not.
    Button& underLabel = button(c, "UnderLabel", corner(0, 0, 700, 0, 900, 200));
    placedAt(c, "Label", corner(0, 0, 700, 0, 900, 200)).addComponent<Text>("Go");
    Button& underClear = button(c, "UnderClear", corner(0, 0, 700, 400, 900, 600));
    placedAt(c, "Clear", corner(0, 0, 650, 350, 950, 650)).addComponent<Image>().color = {0, 0, 0, 0};
    button(c, "Covered", corner(0, 0, 700, 800, 900, 1000));
    placedAt(c, "Cover", corner(0, 0, 650, 750, 950, 1050)).addComponent<Image>();

    struct Case {
        float x, y;
        Button* expected;
    };
    const Case cases[] = {
        {100, 100, &below},   {300, 300, &above},    {500, 500, &above},
        {700, 700, nullptr},  {1100, 100, nullptr},  {1500, 100, nullptr},
        {100, 900, &withIcon}, {800, 100, &underLabel}, {800, 500, &underClear},
        {800, 900, nullptr},  {-5, 100, nullptr},    {400, 100, nullptr},
    };
    layOut(1920, 1080);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "at " << k.x << "," << k.y);
        EXPECT_EQ(layout.buttonAt(k.x, k.y), k.expected);
    }
    // The greyed button is under the pointer, but keeps it from what lies beneath.
    EXPECT_EQ(layout.pointerTarget(1100, 100), &greyed.object());
}

// A dial turned in the screen's plane turns what is on it about its own centre, and a
// child turned itself turns again about its own; a widget turned about another axis is
// drawn as laid out.
TEST_F(LayoutTest, AWidgetTurnedInTheScreensPlaneTurnsItsChildrenAboutItsCentre) {
    SceneObject& c = canvas();
    // A 400x400 dial centred at (500, 300) on a 1920x1080 screen, with a mark above its
    // centre and a mark on that mark.
    SceneObject& dial = placedAt(c, "Dial", corner(0, 0, 300, 100, 700, 500));
    SceneObject& mark = placedAt(dial, "Mark", Anchoring::stretch(0.45f, 0.7f, 0.55f, 0.8f));
    SceneObject& dot = placedAt(mark, "Dot", Anchoring::stretch(0.5f, 0, 1, 0.5f));
    struct Case {
        const char* name;
        Quat dial, mark;
        // Where the mark's and the dot's centres are drawn.
        float markX, markY, dotX, dotY;
    };
    const Case cases[] = {
        {"unturned", {}, {}, 500, 400, 510, 390},
        {"dial a quarter clockwise", Quat::axisAngle({0, 0, 1}, -90), {}, 600, 300, 590, 290},
        {"dial half round", Quat::axisAngle({0, 0, 1}, 180), {}, 500, 200, 490, 210},
        {"dial a quarter clockwise, mark back", Quat::axisAngle({0, 0, 1}, -90),
         Quat::axisAngle({0, 0, 1}, 90), 600, 300, 610, 290},
        {"dial turned about y", Quat::axisAngle({0, 1, 0}, 40), {}, 500, 400, 510, 390},
    };
    for (const Case& k : cases) {
        dial.setLocalRotation(k.dial);
        mark.setLocalRotation(k.mark);
        layOut(1920, 1080);
        for (auto [o, x, y] : {std::tuple{&mark, k.markX, k.markY}, std::tuple{&dot, k.dotX, k.dotY}}) {
            const auto* p = layout.find(*o);
            ASSERT_NE(p, nullptr);
            float cx = p->rect.centerX(), cy = p->rect.centerY();
            p->turn.apply(cx, cy);
            EXPECT_NEAR(cx, x, 1e-3) << k.name << ": " << o->name();
            EXPECT_NEAR(cy, y, 1e-3) << k.name << ": " << o->name();
        }
    }
}

TEST_F(LayoutTest, ABadScreenSizeKeepsTheScaleFinite) {
    for (auto [w, h] : {std::pair{0.0f, 720.0f}, {1280.0f, -1.0f}, {0.0f, 0.0f}}) {
        EXPECT_EQ(InterfaceLayout::scaleFor(w, h), 1);
    }
}

}  // namespace
}  // namespace bd::test
