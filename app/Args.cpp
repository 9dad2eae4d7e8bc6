/*
 * Reads a command's words through one cursor, next_, which only moves forward. The typed readers
 * all take their word through word(), convert it and then check its range, and whatever does not
 * fit ends in fail(), which throws. A word that fails conversion has already been consumed.
 */
#include "app/Args.h"

#include <cmath>
#include <limits>

#include "app/ScriptError.h"
#include "app/Words.h"
#include "platform/core/FieldCodec.h"

namespace bd {

namespace {
std::string inQuotes(const std::string& word) {
    return "\"" + word + "\"";
}
// Cuts at the first space, so "frames N" gives "frames". A usage without a space is returned
// whole, because substr accepts npos as a length.
std::string commandName(const std::string& usage) {
    return usage.substr(0, usage.find(' '));
}
}  // namespace

Args::Args(std::string usage, std::vector<std::string> words, std::string where)
    : usage_(std::move(usage)), words_(std::move(words)), where_(std::move(where)) {}

const std::string& Args::peek() const {
    // The result is a reference, so the empty answer needs a string that outlives the call.
    static const std::string none;
    return empty() ? none : words_[next_];
}

void Args::fail(const std::string& message) const {
    throw ScriptError(commandName(usage_) + ": " + message + " (usage: " + usage_ + ")");
}

std::string Args::word(std::string_view what) {
    if (empty()) fail(std::string(what) + " is missing");
    return words_[next_++];
}

double Args::number(std::string_view what) {
    const std::string w = word(what);
    double v = 0;
    if (!parseDouble(w, v)) fail(std::string(what) + " must be a number, not " + inQuotes(w));
    return v;
}

float Args::floatNumber(std::string_view what) {
    const double v = number(what);
    // Tested while still a double, because converting a value beyond the float range is undefined.
    // So 1e39 is refused, while 0.1 is accepted and merely rounded.
    if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
        fail(std::string(what) + " does not fit a 32-bit float");
    }
    return static_cast<float>(v);
}

double Args::seconds(std::string_view what) {
    const double v = number(what);
    if (v < 0) fail(std::string(what) + " must not be negative");
    if (v > kMostSeconds) {
        fail(std::string(what) + " must be at most " +
             std::to_string(static_cast<long long>(kMostSeconds)));
    }
    return v;
}

std::int64_t Args::integer(std::string_view what) {
    const std::string w = word(what);
    std::int64_t v = 0;
    if (!parseInt(w, v)) fail(std::string(what) + " must be a whole number, not " + inQuotes(w));
    return v;
}

int Args::int32(std::string_view what) {
    const std::int64_t v = integer(what);
    // Both ends are allowed: 2147483647 passes and 2147483648 fails.
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
        fail(std::string(what) + " does not fit a 32-bit int");
    }
    return static_cast<int>(v);
}

std::int64_t Args::count(std::string_view what) {
    const std::int64_t v = integer(what);
    if (v < 0) fail(std::string(what) + " must not be negative");
    return v;
}

bool Args::onOff(std::string_view what) {
    // choice() throws on other words, so false can only mean "off".
    return choice(what, {"on", "off"}) == "on";
}

std::string Args::choice(std::string_view what, std::initializer_list<std::string_view> options) {
    const std::string w = word(what);
    std::string list;
    for (std::string_view o : options) {
        // The match is exact, so "On" is refused for "on". The list is complete by the time the
        // loop runs out, reading "on|off" in the error.
        if (o == w) return w;
        list += list.empty() ? "" : "|";
        list += o;
    }
    fail(std::string(what) + " must be one of " + list + ", not " + inQuotes(w));
}

std::vector<std::string> Args::rest() {
    std::vector<std::string> out(words_.begin() + static_cast<std::ptrdiff_t>(next_), words_.end());
    // Marks every word as read, so a following end() passes.
    next_ = words_.size();
    return out;
}

void Args::end() const {
    if (empty()) return;
    // Gathers all the leftovers for one error: with "3 4 5" and one word read, it names both 4 and
    // 5.
    std::vector<std::string> extra(words_.begin() + static_cast<std::ptrdiff_t>(next_),
                                   words_.end());
    fail("unexpected " + inQuotes(joinWords(extra)) + " at the end");
}

}  // namespace bd
