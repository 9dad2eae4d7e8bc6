/*
 * Writes two changes with awkward text through the trace writer, then reads the output back line
 * by line as JSON to check that each change stays on one line and keeps its content.
 */
#include "app/TraceWriter.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/core/ChangeFeed.h"
#include "platform/core/Clock.h"
#include "platform/core/Json.h"

namespace bd::test {
namespace {

TEST(TraceWriter, WritesOneValidJsonLineAChangeWhateverItsTextHolds) {
    Clock clock;
    std::ostringstream out;
    TraceWriter trace(out);
    // A name typed with bytes of another encoding, and a line break in a label.
    trace.write(clock, Change{"pref-set", "nameFirst", "string J\xf6rg"});
    trace.write(clock, Change{"label", "Canvas/Title", "two\nlines"});
    std::istringstream in(out.str());
    std::vector<Json> lines;
    for (std::string line; std::getline(in, line);) {
        // Checked before parsing, so that a bad line fails with its text shown and not with an
        // exception.
        ASSERT_TRUE(Json::accept(line)) << line;
        lines.push_back(Json::parse(line));
    }
    // A raw line break in the label would have split its line and given more than two.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["frame"], 0);
    EXPECT_EQ(lines[0]["game"], 0);
    // The lone byte f6 is not valid UTF-8 here, so it is replaced by U+FFFD, the bytes ef bf bd.
    EXPECT_EQ(lines[0]["value"], "string J\xef\xbf\xbdrg");
    EXPECT_EQ(lines[1]["value"], "two\nlines");
    EXPECT_EQ(lines[1]["subject"], "Canvas/Title");
}

}  // namespace
}  // namespace bd::test
