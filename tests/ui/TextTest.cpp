/*
 * Checks that a label reports its path and new text only when the text set differs from the
 * present one.
 */
#include "platform/ui/Text.h"

#include <vector>

#include "tests/media/MediaFixture.h"

namespace bd::test {
namespace {

using Strings = std::vector<std::string>;

class TextTest : public MediaFixture {};

TEST_F(TextTest, ALabelReportsItsTextOnlyWhenItChanges) {
    start([](Scene& s) { s.createRoot("Hud").addChild("Cash").addComponent<Text>("0"); });
    Text& cash = *object("Cash").getComponent<Text>();
    cash.setText("0");
    cash.setText("1000");
    cash.setText("1000");
    cash.setText("");
    EXPECT_EQ(cash.text(), "");
    // Clearing the text counts as a change, so the last line ends in a space.
    EXPECT_EQ(changesOf("label"), (Strings{"label Hud/Cash 1000", "label Hud/Cash "}));
}

}  // namespace
}  // namespace bd::test
