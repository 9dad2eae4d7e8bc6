/*
 * Splits a script line into words and writes words back as such a line. The splitter scans once
 * from left to right, building each word from bare and quoted pieces. The joiner quotes whatever
 * the splitter would otherwise break up, drop or change, so splitting a joined line gives the same
 * words back.
 */
#include "app/Words.h"

namespace bd {

namespace {
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
}  // namespace

SplitLine splitWords(std::string_view line) {
    SplitLine out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isSpace(line[i])) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        while (i < line.size() && !isSpace(line[i])) {
            if (line[i] != '"') {
                word += line[i++];
                continue;
            }
            ++i;  // the opening quote
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // Before any other character a backslash is kept as it is: "a\n" stays a,
                // backslash, n.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else {
                    word += c;
                }
            }
            if (!closed) {
                // Words already split are dropped too, so a failed line never passes for a shorter
                // one.
                out.error = "a quoted word is not closed";
                out.words.clear();
                return out;
            }
        }
        // A bare "" also gets here and gives an empty word.
        out.words.push_back(std::move(word));
    }
    return out;
}

std::string inQuotes(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

std::string joinWords(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& w : words) {
        if (!out.empty()) out += ' ';
        // Whatever the splitter stops at (a carriage return too) is quoted.
        const bool plain = !w.empty() && w.find_first_of(" \t\r\n\"\\") == std::string::npos &&
                           w.front() != '#';
        if (plain) {
            out += w;
            continue;
        }
        out += '"';
        for (char c : w) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out;
}

}  // namespace bd
