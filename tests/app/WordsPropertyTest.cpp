// Words written back as a script line split into the same words.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include "app/Words.h"

namespace bd::test {
namespace {

// Words as a script can hold them: any bytes but a line break, which ends the line; the
// characters the splitter treats specially come often.
rc::Gen<std::string> scriptWord() {
    const auto special = rc::gen::element(' ', '\t', '"', '\\', '#', '=', '\r', 'a', '\xc3');
    const auto any =
        rc::gen::suchThat(rc::gen::arbitrary<char>(), [](char c) { return c != '\n'; });
    return rc::gen::container<std::string>(rc::gen::oneOf(special, any));
}

RC_GTEST_PROP(WordsProperty, JoinedWordsSplitBackIntoTheSameWords, ()) {
    const auto words = *rc::gen::container<std::vector<std::string>>(scriptWord());
    const std::string line = joinWords(words);
    const SplitLine split = splitWords(line);
    RC_ASSERT(split.error.empty());
    RC_ASSERT(split.words == words);
}

}  // namespace
}  // namespace bd::test
