// Expectations that look back over the run: its log, its analytics events, its ad calls.
#include "app/CommandTable.h"
#include "app/Session.h"
#include "app/Words.h"
#include "platform/sdk/SdkSettings.h"

namespace bd {

namespace {
using Entries = std::vector<RunRecord::Entry>;

std::optional<Failure> holds(bool ok, std::string expected, std::string found) {
    if (ok) return std::nullopt;
    return Failure{std::move(expected), std::move(found)};
}

std::string plural(std::size_t n, const std::string& what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

std::size_t countOf(const Entries& entries, const std::string& subject) {
    std::size_t n = 0;
    for (const auto& e : entries) n += e.subject == subject ? 1 : 0;
    return n;
}

Step log(Args& args, bool wanted) {
    const std::string level = args.choice("LEVEL", {"info", "warning", "error"});
    std::string text = args.word("TEXT");
    return [level, text, wanted](Session& s) {
        const Entries& logs = s.app().record().logs();
        const RunRecord::Entry* last = nullptr;
        bool written = false;
        for (const auto& e : logs) {
            if (e.subject != level) continue;
            last = &e;
            written = written || e.value == text;
        }
        if (wanted) {
            return holds(
                written, level + " line " + inQuotes(text),
                last ? "no such line; the last " + level + " line was " + inQuotes(last->value)
                     : "no " + level + " line at all");
        }
        return holds(!written, "no " + level + " line " + inQuotes(text), "it was written");
    };
}

// The parameters of an event, "k=v;k=v", hold every wanted "k=v".
bool hasParameters(const std::string& params, const std::vector<std::string>& wanted) {
    const std::string padded = ";" + params + ";";
    for (const std::string& w : wanted) {
        if (padded.find(";" + w + ";") == std::string::npos) return false;
    }
    return true;
}

Step event(Args& args) {
    std::string name = args.word("NAME");
    std::vector<std::string> params = args.rest();
    for (const std::string& p : params) {
        if (p.find('=') == std::string::npos || p.front() == '=') {
            args.fail("\"" + p + "\" is not PARAM=VALUE");
        }
    }
    return [name, params](Session& s) {
        const Entries& events = s.app().record().events();
        std::string seen;
        for (const auto& e : events) {
            if (e.subject != name) continue;
            if (hasParameters(e.value, params)) return holds(true, {}, {});
            seen = e.value;
        }
        std::string expected = "event " + name;
        for (std::size_t i = 0; i < params.size(); ++i)
            expected += (i ? ";" : " with ") + params[i];
        const std::size_t n = countOf(events, name);
        return holds(false, expected,
                     n == 0 ? "no " + name + " event"
                            : plural(n, name + " event") + ", the last with " +
                                  (seen.empty() ? "no parameters" : seen));
    };
}

Step events(Args& args) {
    std::string name = args.word("NAME");
    const std::int64_t wanted = args.count("N");
    return [name, wanted](Session& s) {
        const std::size_t n = countOf(s.app().record().events(), name);
        return holds(n == static_cast<std::size_t>(wanted),
                     plural(static_cast<std::size_t>(wanted), name + " event"),
                     plural(n, name + " event"));
    };
}

Step noEvent(Args& args) {
    std::string name = args.word("NAME");
    return [name](Session& s) {
        const std::size_t n = countOf(s.app().record().events(), name);
        return holds(n == 0, "no " + name + " event", plural(n, name + " event"));
    };
}

std::string format(Args& args) {
    const std::string f = args.word("FORMAT");
    if (!parseAdFormat(f)) {
        args.fail(
            "FORMAT must be one of banner, interstitial, app-open, rewarded, "
            "rewarded-interstitial, not \"" +
            f + "\"");
    }
    return f;
}

std::string firstWord(const std::string& call) {
    return call.substr(0, call.find(' '));
}

Step adCalls(Args& args) {
    std::string f = format(args);
    std::string call = args.choice("the call", {"load", "show", "destroy"});
    const std::int64_t wanted = args.count("N");
    return [f, call, wanted](Session& s) {
        std::size_t n = 0;
        for (const auto& e : s.app().record().adCalls()) {
            n += e.subject == f && firstWord(e.value) == call ? 1 : 0;
        }
        const std::string what = f + " " + call + " call";
        return holds(n == static_cast<std::size_t>(wanted),
                     plural(static_cast<std::size_t>(wanted), what), plural(n, what));
    };
}

Step adUnit(Args& args) {
    std::string f = format(args);
    std::string unit = args.word("ID");
    return [f, unit](Session& s) {
        std::optional<std::string> last;
        for (const auto& e : s.app().record().adCalls()) {
            if (e.subject == f && firstWord(e.value) == "load") {
                last = e.value.size() > 5 ? e.value.substr(5) : std::string();
            }
        }
        return holds(last == unit, "the last " + f + " load for unit " + inQuotes(unit),
                     last ? "unit " + inQuotes(*last) : "no " + f + " load");
    };
}
}  // namespace

void addRecordExpectations(CommandTable& t) {
    t.add({"log", "expect log info|warning|error TEXT",
           "a log line at that level with exactly that text was written in this run",
           [](Args& a) { return log(a, true); }});
    t.add({"no-log", "expect no-log info|warning|error TEXT", "no such log line in this run",
           [](Args& a) { return log(a, false); }});
    t.add({"event", "expect event NAME [PARAM=VALUE...]",
           "an analytics event of that name (with at least those parameters) was sent", event});
    t.add({"events", "expect events NAME N", "exactly N analytics events of that name", events});
    t.add({"no-event", "expect no-event NAME", "no analytics event of that name", noEvent});
    t.add({"ad-calls", "expect ad-calls FORMAT load|show|destroy N",
           "the game made exactly N such calls to the ad SDK", adCalls});
    t.add({"ad-unit", "expect ad-unit FORMAT ID", "the unit of the last load of that format",
           adUnit});
}

}  // namespace bd
