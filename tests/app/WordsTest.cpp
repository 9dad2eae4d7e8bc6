// Words written back by joinWords read as the same words again: error messages quote a
// script as it was, and a recording writes its commands this way.
#include <gtest/gtest.h>

#include "app/Words.h"

namespace bd::test {
namespace {

TEST(Words, JoinedWordsSplitBackToTheSameWords) {
    const std::vector<std::vector<std::string>> cases = {
        {"tap", "PlayButton"},
        {"type", "firstNameInput", "Ann Lee"},
        {"type", "x", "a\rb"},  // a bare carriage return splits a word unless quoted
        {"type", "x", "tab\there"},
        {"type", "x", "say \"hi\""},
        {"type", "x", "back\\slash"},
        {"type", "x", "#not-a-comment"},
        {"type", "x", ""},
        {"expect", "text", "Canvas/#2", "a#b"},
    };
    for (const auto& words : cases) {
        const std::string line = joinWords(words);
        SCOPED_TRACE(line);
        const SplitLine back = splitWords(line);
        EXPECT_EQ(back.error, "");
        EXPECT_EQ(back.words, words);
    }
}

TEST(Words, PlainWordsStayUnquoted) {
    EXPECT_EQ(joinWords({"expect", "text", "Canvas/#2", "a#b"}), "expect text Canvas/#2 a#b");
    EXPECT_EQ(joinWords({"type", "x", "a\rb"}), "type x \"a\rb\"");
}

}  // namespace
}  // namespace bd::test
