/*
 * Checks that text and numbers are written as JSON that fits on one line and parses again. Where
 * JSON or UTF-8 cannot hold a value, a replacement is expected: null for a number that is not
 * finite, U+FFFD for bytes that are no valid UTF-8.
 */
#include "platform/core/Json.h"

#include <gtest/gtest.h>

#include <limits>

namespace bd {
namespace {

TEST(JsonTest, QuotesAndEscapesTextAsAStringLiteral) {
    EXPECT_EQ(jsonQuoted("a\"b\\c\nd\te\x01\r"), R"("a\"b\\c\nd\te\u0001\r")");
    EXPECT_EQ(jsonQuoted("Straße"), "\"Straße\"");
    EXPECT_EQ(jsonQuoted(""), "\"\"");
}

// Whatever the strings and numbers hold, a line reads back as JSON with the same library.
TEST(JsonTest, EveryLineIsValidJsonWhateverItHolds) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The split literals below keep a following "a" from being read as another hex digit of the
    // escape. The NUL case passes its length, 3, because a plain literal would end at the NUL.
    struct Case {
        const char* name;
        std::string text;
        double number;
        Json text_back;  // what the string reads back as
        Json number_back;
    } cases[] = {
        {"plain", "Ana", 0.25, "Ana", 0.25},
        {"whole number", "x", 3, "x", 3},
        {"zero", "x", 0, "x", 0},
        {"a byte that is no UTF-8",
         "An\xff"
         "a",
         1.5,
         "An\xef\xbf\xbd"
         "a",
         1.5},
        {"a cut-off sequence", "\xc3", 1, "\xef\xbf\xbd", 1},
        {"NaN", "x", nan, "x", nullptr},
        {"infinity", "x", inf, "x", nullptr},
        {"minus infinity", "x", -inf, "x", nullptr},
        {"a NUL inside", std::string("a\0b", 3), 1, std::string("a\0b", 3), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = jsonLine(Json{{"text", c.text}, {"number", jsonNumber(c.number)}});
        EXPECT_EQ(line.find('\n'), std::string::npos);
        // A failed ASSERT ends the test here, so parse is not given a line that it cannot read.
        ASSERT_TRUE(Json::accept(line)) << line;
        const Json back = Json::parse(line);
        EXPECT_EQ(back["text"], c.text_back);
        EXPECT_EQ(back["number"], c.number_back);
    }
    // A whole number held in a double is written without a fraction, as 0 and not 0.0.
    EXPECT_EQ(jsonLine(Json{{"game", jsonNumber(0)}, {"real", jsonNumber(0.2)}}),
              R"({"game":0,"real":0.2})");
}

}  // namespace
}  // namespace bd
