#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ChangeFeed.h"

namespace bd {
namespace {

// A listener may subscribe others while it hears a change (a trace opening on the first
// scene, say); they hear from the next change on.
TEST(ChangeFeedTest, ListenersAddedWhileAChangeIsHeardHearTheNextOne) {
    ChangeFeed feed;
    std::vector<std::string> heard;
    feed.subscribe([&](const Change& c) {
        if (c.value != "first") return;
        for (int i = 0; i < 8; ++i) {
            feed.subscribe([&heard, i](const Change& d) {
                heard.push_back(std::to_string(i) + ":" + std::string(d.value));
            });
        }
    });
    feed.emit("label", "a", "first");
    EXPECT_TRUE(heard.empty());
    feed.emit("label", "a", "second");
    EXPECT_EQ(heard, (std::vector<std::string>{"0:second", "1:second", "2:second", "3:second",
                                               "4:second", "5:second", "6:second", "7:second"}));
}

}  // namespace
}  // namespace bd
