/*
 * Writes numbers as text, reads them back and cuts up comma-separated lists, for the codecs in the
 * header. Both parsers accept a text only if it is used up to its last character. They may already
 * have written to out when they return false, so callers parse into a local first.
 */
#include "platform/core/FieldCodec.h"

#include <array>

#include "platform/core/SceneObject.h"

namespace bd {

std::string objectNameOrNone(const SceneObject* object) {
    return object ? object->name() : "none";
}

// Shortest text that reads back as the same number, as a person would write it.
template <class F>
static std::string shortest(F value) {
    std::array<char, 64> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    if (ec != std::errc()) return "nan";
    return std::string(buf.data(), end);
}

std::string formatFloat(float value) {
    return shortest(value);
}
std::string formatDouble(double value) {
    return shortest(value);
}

bool parseInt(std::string_view text, std::int64_t& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    // One sign at most: "+5" is 5, "+-5" is no number at all.
    if (*begin == '+' && ++begin != text.data() + text.size() && *begin == '-') return false;
    auto [end, ec] = std::from_chars(begin, text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool parseDouble(std::string_view text, double& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    if (*begin == '+' && ++begin != text.data() + text.size() && *begin == '-') return false;
    auto [end, ec] = std::from_chars(begin, text.data() + text.size(), out);
    // from_chars also reads "inf" and "nan"; only finite values count as numbers here.
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// The parts are views into text, which must outlive them. Empty text gives no parts, but "a,,b"
// gives three and "a," gives two, the last one empty.
std::vector<std::string_view> splitList(std::string_view text) {
    std::vector<std::string_view> parts;
    if (text.empty()) return parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // Without a further comma the length is still huge, and substr cuts it down to the rest.
        parts.push_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return parts;
}

}  // namespace bd
