/*
 * Checks that a slider's value reads inside its range and that listeners hear real changes only.
 * Each test gets a fresh slider in a started scene and uses its value like a plain float, though
 * writing it also clamps and notifies.
 */
#include "platform/ui/Slider.h"

#include <cmath>
#include <limits>
#include <vector>

#include "tests/media/MediaFixture.h"

namespace bd::test {
namespace {

struct ClampCase {
    float min, max, written, read;
};

class SliderTest : public MediaFixture {
  protected:
    void SetUp() override {
        start([](Scene& s) { s.createRoot("Progress").addComponent<Slider>(); });
        slider = object("Progress").getComponent<Slider>();
    }
    Slider* slider = nullptr;
};

TEST_F(SliderTest, AWrittenValueIsKeptInsideTheRange) {
    const ClampCase cases[] = {
        {0, 1, 0.45f, 0.45f},
        {0, 1, 1.05f, 1},
        {0, 1, -0.1f, 0},
        {2, 5, 0, 2},
        {2, 5, 9, 5},
        {3, 3, 1, 3},
        // A range the wrong way round is the range between its ends.
        {5, 2, 1, 2},
        {5, 2, 9, 5},
        {5, 2, 3, 3},
    };
    for (const ClampCase& c : cases) {
        // The cases share one slider, so a new minimum briefly meets the old maximum (2 with 1
        // before the fourth case); the value is written once both ends are set.
        slider->minValue = c.min;
        slider->maxValue = c.max;
        slider->value = c.written;
        EXPECT_EQ(static_cast<float>(slider->value), c.read)
            << c.written << " in " << c.min << ".." << c.max;
    }
}

TEST_F(SliderTest, NarrowingTheRangeClampsTheValueRead) {
    slider->value = 0.9f;
    // Moving the end is enough: 0.9 now reads as 0.5 without being written again.
    slider->maxValue = 0.5f;
    EXPECT_EQ(static_cast<float>(slider->value), 0.5f);
}

TEST_F(SliderTest, ListenersHearChangesOnly) {
    std::vector<float> heard;
    slider->addOnValueChanged([&](float v) { heard.push_back(v); });
    slider->value = 0.5f;
    slider->setValue(0.5f);
    // Clamping comes before the listeners are told, so they hear 1 and not 4.
    slider->value = 4;
    slider->value = 2;  // clamped to the 1 it already holds
    slider->setValueWithoutNotify(0.25f);
    // A NaN is refused with a warning: the quietly set 0.25 stays and no listener is called.
    slider->setValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(static_cast<float>(slider->value), 0.25f);
    EXPECT_TRUE(
        logs->contains(LogLevel::Warning, "Slider Progress refused a value that is not a number"));
}

}  // namespace
}  // namespace bd::test
