#include <gtest/gtest.h>

#include "platform/core/Json.h"

namespace bd {
namespace {

TEST(JsonTest, QuotesAndEscapesTextAsAStringLiteral) {
    EXPECT_EQ(jsonQuoted("a\"b\\c\nd\te\x01\r"), R"("a\"b\\c\nd\te\u0001\r")");
    EXPECT_EQ(jsonQuoted("Straße"), "\"Straße\"");
    EXPECT_EQ(jsonQuoted(""), "\"\"");
}

}  // namespace
}  // namespace bd
