#include "platform/window/InterfacePainter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/sdk/FullScreenAd.h"
#include "platform/sdk/MobileAds.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/Text.h"
#include "tests/window/WindowFixture.h"

namespace bd::test {
namespace {

class Clicks : public Behaviour {
  public:
    void Press() { ++presses; }
    int presses = 0;
    const TypeInfo& typeInfo() const override {
        static const TypeInfo info = TypeBuilder<Clicks>("Clicks").op("Press", &Clicks::Press).build();
        return info;
    }
};

// A canvas with one button in the middle of the screen (400x200 reference pixels, so
// 267x133 at 1280x720) and a label in the top left.
class InterfacePainterTest : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (HasFatalFailure()) return;
        start([this](Scene& s) {
            SceneObject& canvas = s.createRoot("Canvas");
            canvas.addComponent<LayoutRect>();
            clicks = &s.createRoot("Target").addComponent<Clicks>();
            SceneObject& b = canvas.addChild("Play");
            b.addComponent<LayoutRect>(Anchoring::box(0.5f, 0.5f, 0, 0, 400, 200));
            b.addComponent<Image>().color = {0.95f, 0.75f, 0.2f, 1};
            b.addComponent<Text>("Play");
            button = &b.addComponent<Button>();
            button->addOnClick(*clicks, "Press");
            SceneObject& l = canvas.addChild("Title");
            l.addComponent<LayoutRect>(Anchoring::box(0, 1, 400, -100, 700, 120));
            l.addComponent<Text>("Bus Drive").color = {0.05f, 0.05f, 0.05f, 1};
        });
        frame();
    }

    Clicks* clicks = nullptr;
    Button* button = nullptr;
};

TEST_F(InterfacePainterTest, AClickOnAButtonPressesItAndAClickBesideItDoesNot) {
    struct Case {
        float x, y;
        int presses;
    };
    // The button spans x 507..773 and y 293..427 at this size.
    const Case cases[] = {{640, 360, 1}, {520, 300, 1}, {760, 420, 1},
                          {490, 360, 0}, {640, 440, 0}, {100, 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tap at " << c.x << "," << c.y);
        const int before = clicks->presses;
        tap(c.x, c.y);
        EXPECT_EQ(clicks->presses - before, c.presses);
    }
}

TEST_F(InterfacePainterTest, APressThatSlidesOffTheButtonDoesNotPressIt) {
    painter->pointer(true, 640, 360);
    painter->pointer(true, 900, 600);
    painter->pointer(false, 900, 600);
    frame();
    EXPECT_EQ(clicks->presses, 0);
}

TEST_F(InterfacePainterTest, AGreyedButtonIsDrawnAndTakesNoPress) {
    button->interactable = false;
    frame();
    // Its caption still reads against the grey: the text's darkest pixels and the button's
    // usual colour differ by a contrast of at least 4.5 to 1.
    const auto rgb = pixels();
    std::vector<double> light;
    for (int y = 300; y < 420; ++y) {
        for (int x = 520; x < 760; ++x) {
            const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            double l = 0;
            for (int k = 0; k < 3; ++k) l += std::pow(p[k] / 255.0, 2.2) * std::array{0.2126, 0.7152, 0.0722}[k];
            light.push_back(l);
        }
    }
    std::sort(light.begin(), light.end());
    const double ink = light[light.size() / 100], ground = light[light.size() / 2];
    EXPECT_GE((ground + 0.05) / (ink + 0.05), 4.5) << "ground " << ground << ", ink " << ink;
    tap(640, 360);
    EXPECT_EQ(clicks->presses, 0);
}

TEST_F(InterfacePainterTest, TheButtonIsDrawnInItsRectangleAndTheWorldShowsBeside) {
    const auto rgb = pixels();
    const auto yellow = [](int r, int g, int b) { return r > 180 && g > 120 && b < 120; };
    EXPECT_GT(shareOf(rgb, width, 530, 310, 750, 340, yellow), 0.9);
    EXPECT_EQ(shareOf(rgb, width, 100, 100, 300, 250, yellow), 0);
}

TEST_F(InterfacePainterTest, AWidgetTurnedInTheScreensPlaneIsDrawnTurned) {
    // A quarter turn stands the 267x133 button on its end about its centre: x 573..707,
    // y 227..493.
    button->object().setLocalRotation(Quat::axisAngle({0, 0, 1}, 90));
    frame();
    const auto rgb = pixels();
    const auto yellow = [](int r, int g, int b) { return r > 180 && g > 120 && b < 120; };
    EXPECT_GT(shareOf(rgb, width, 600, 440, 680, 480, yellow), 0.9) << "above the unturned place";
    EXPECT_GT(shareOf(rgb, width, 600, 240, 680, 280, yellow), 0.9) << "below the unturned place";
    EXPECT_EQ(shareOf(rgb, width, 515, 310, 560, 410, yellow), 0) << "where the ends were";
}

TEST_F(InterfacePainterTest, ALabelsRectangleHoldsItsGlyphs) {
    // Dark strokes on the grey world inside the title's place, none far outside it.
    const auto rgb = pixels();
    const auto ink = [](int r, int g, int b) { return r + g + b < 150; };
    const double inside = shareOf(rgb, width, 150, 620, 383, 700, ink);
    EXPECT_GT(inside, 0.05) << "no glyphs drawn";
    EXPECT_LT(inside, 0.7) << "a block, not letters";
    EXPECT_EQ(shareOf(rgb, width, 150, 450, 383, 560, ink), 0);
}

// An empty field says what goes in it in grey; once typed in, it shows the text in ink and
// no longer the hint.
TEST_F(InterfacePainterTest, AnEmptyFieldShowsItsPlaceholderInGreyUntilTypedIn) {
    SceneObject& f = engine.find("Canvas")->addChild("Name");
    f.addComponent<LayoutRect>(Anchoring::box(0, 0, 400, 120, 600, 100));
    f.addComponent<Image>().color = {1, 1, 1, 1};
    auto& field = f.addComponent<InputField>();
    field.placeholder = "First name";
    frame();
    // The field spans x 67 to 467 and y 47 to 113 of the picture (rows from the bottom).
    const auto grey = [](int r, int g, int b) {
        return r > 100 && r < 190 && std::abs(r - g) < 20 && std::abs(b - r) < 25;
    };
    const auto ink = [](int r, int g, int b) { return r + g + b < 150; };
    auto rgb = pixels();
    const double hint = shareOf(rgb, width, 70, 52, 460, 108, grey);
    EXPECT_GT(hint, 0.02) << "the hint is shown";
    EXPECT_EQ(shareOf(rgb, width, 70, 52, 460, 108, ink), 0);
    field.setText("Zed");
    frame();
    rgb = pixels();
    EXPECT_GT(shareOf(rgb, width, 70, 52, 460, 108, ink), 0.01) << "the text is shown";
    // Only the edges of the dark letters are grey now.
    EXPECT_LT(shareOf(rgb, width, 70, 52, 460, 108, grey), hint / 4) << "the hint is gone";
}

TEST_F(InterfacePainterTest, AFullScreenAdCoversTheScreenAndTakesTheTaps) {
    MobileAds& ads = engine.service<MobileAds>();
    ads.initialize({});
    std::shared_ptr<InterstitialAd> ad;
    ads.load<InterstitialAd>("unit", {}, [&](std::shared_ptr<InterstitialAd> a,
                                             const std::optional<AdError>&) { ad = std::move(a); });
    for (int i = 0; i < 120 && !ad; ++i) frame();
    ASSERT_TRUE(ad) << "the simulated network filled no ad";
    ad->show();
    frame();
    frame();
    ASSERT_NE(ads.fullScreenAd(), nullptr);
    const auto rgb = pixels();
    const auto world = [](int r, int g, int b) {
        return std::abs(r - 128) < 6 && std::abs(g - 128) < 6 && std::abs(b - 128) < 6;
    };
    const auto yellow = [](int r, int g, int b) { return r > 180 && g > 120 && b < 120; };
    EXPECT_LT(shareOf(rgb, width, 0, 0, width, height, world), 0.01);
    EXPECT_LT(shareOf(rgb, width, 530, 310, 750, 340, yellow), 0.01) << "the game shows through";
    // A tap lands on the ad, not on the button under it.
    tap(640, 360);
    frame();
    EXPECT_EQ(clicks->presses, 0);
    EXPECT_GT(ads.callCount(AdFormat::Interstitial, "show"), 0);
}

}  // namespace
}  // namespace bd::test
