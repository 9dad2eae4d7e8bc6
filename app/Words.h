#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bd {

// One line of a script split into words. Words are separated by spaces or tabs; a double
// quoted part keeps its spaces (\" and \\ stand for a quote and a backslash inside it) and
// may sit inside a word (key="two words"); a word starting with # starts a comment that
// runs to the end of the line. A `#` inside a word (a/b/#2) is part of it.
struct SplitLine {
    std::vector<std::string> words;
    std::string error;  // non-empty when the line cannot be split (an unclosed quote)
};

SplitLine splitWords(std::string_view line);

// The text in double quotes, as messages show texts and names.
std::string inQuotes(std::string_view text);

// The words written back as a script line would hold them, quoting where needed.
std::string joinWords(const std::vector<std::string>& words);

}  // namespace bd
