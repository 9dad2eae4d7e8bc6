// Expectations that look back over the run: its log, its analytics events, its ad calls.
#include "app/CommandTable.h"
#include "app/Session.h"
#include "app/Words.h"
#include "platform/sdk/SdkSettings.h"

namespace bd {

namespace {
// An empty result means the expectation holds. Both texts are taken by value and moved into the
// failure, so most callers build them even when ok is true.
std::optional<Failure> holds(bool ok, std::string expected, std::string found) {
    if (ok) return std::nullopt;
    return Failure{std::move(expected), std::move(found)};
}

// Only 1 goes without the s: 0 gives "0 x events", 1 gives "1 x event".
std::string plural(std::size_t n, const std::string& what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// Serves both log and no-log, told apart by wanted. While questions are being gathered, parsing
// also registers the level and text, so that the record can watch for that exact pair during the
// run; the step must later ask with the same pair.
Step log(Args& args, bool wanted) {
    const std::string level = args.choice("LEVEL", {"info", "warning", "error"});
    std::string text = args.word("TEXT");
    if (RecordQuestions* q = RecordQuestions::gathering()) q->logs.insert({level, text});
    return [level, text, wanted](Session& s) {
        const RunRecord& record = s.app().record();
        const bool written = record.logWritten(level, text);
        if (wanted) {
            // Used only for the failure text: showing the last line at that level makes a near
            // miss, such as one differing word, easy to spot.
            const auto last = record.lastLog(level);
            return holds(written, level + " line " + inQuotes(text),
                         last ? "no such line; the last " + level + " line was " + inQuotes(*last)
                              : "no " + level + " line at all");
        }
        return holds(!written, "no " + level + " line " + inQuotes(text), "it was written");
    };
}

Step event(Args& args) {
    std::string name = args.word("NAME");
    std::vector<std::string> params = args.rest();
    for (const std::string& p : params) {
        // An equals sign must be there with something before it: "=3" and "level" are refused,
        // while "level=" passes with an empty value.
        if (p.find('=') == std::string::npos || p.front() == '=') {
            args.fail("\"" + p + "\" is not PARAM=VALUE");
        }
    }
    // The parameters are registered in the order typed and the step asks with the same list, since
    // the record looks a gathered question up by its name and whole list.
    if (RecordQuestions* q = RecordQuestions::gathering()) q->events.insert({name, params});
    return [name, params](Session& s) {
        const RunRecord& record = s.app().record();
        // A pass returns here, before any of the failure text is built.
        if (record.eventSent(name, params)) return holds(true, {}, {});
        std::string expected = "event " + name;
        // With a=1 and b=2 the text ends in " with a=1;b=2".
        for (std::size_t i = 0; i < params.size(); ++i)
            expected += (i ? ";" : " with ") + params[i];
        const std::size_t n = record.eventCount(name);
        // An event without parameters and no event at all both give an empty string here, so n is
        // tested first below to tell them apart.
        const std::string seen = record.lastEventParameters(name).value_or("");
        return holds(false, expected,
                     n == 0 ? "no " + name + " event"
                            : plural(n, name + " event") + ", the last with " +
                                  (seen.empty() ? "no parameters" : seen));
    };
}

// Counts by name, whatever the parameters. More than N events fail it just as fewer do.
Step events(Args& args) {
    std::string name = args.word("NAME");
    const std::int64_t wanted = args.count("N");
    return [name, wanted](Session& s) {
        const std::size_t n = s.app().record().eventCount(name);
        return holds(n == static_cast<std::size_t>(wanted),
                     plural(static_cast<std::size_t>(wanted), name + " event"),
                     plural(n, name + " event"));
    };
}

Step noEvent(Args& args) {
    std::string name = args.word("NAME");
    return [name](Session& s) {
        const std::size_t n = s.app().record().eventCount(name);
        return holds(n == 0, "no " + name + " event", plural(n, name + " event"));
    };
}

// parseAdFormat only checks the word here. The word itself is returned, since the record looks ad
// calls up by their text.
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

Step adCalls(Args& args) {
    std::string f = format(args);
    std::string call = args.choice("the call", {"load", "show", "destroy"});
    const std::int64_t wanted = args.count("N");
    return [f, call, wanted](Session& s) {
        const std::size_t n = s.app().record().adCallCount(f, call);
        const std::string what = f + " " + call + " call";
        return holds(n == static_cast<std::size_t>(wanted),
                     plural(static_cast<std::size_t>(wanted), what), plural(n, what));
    };
}

Step adUnit(Args& args) {
    std::string f = format(args);
    std::string unit = args.word("ID");
    return [f, unit](Session& s) {
        // An empty optional never equals unit, so having had no load at all fails the comparison
        // too, and the failure text then says so.
        const std::optional<std::string> last = s.app().record().lastLoadUnit(f);
        return holds(last == unit, "the last " + f + " load for unit " + inQuotes(unit),
                     last ? "unit " + inQuotes(*last) : "no " + f + " load");
    };
}

// Saved: a save came after the key's last set in this run, so the value is as durable as
// a save makes it; the write-through alone does not count.
Step saved(Args& args) {
    std::string key = args.word("KEY");
    return [key](Session& s) {
        const RunRecord& record = s.app().record();
        // Stays empty only if the key was set and a save followed; that emptiness is the pass
        // condition below. A delete counts as a set, as the record notes both alike.
        std::string found;
        if (!record.prefWritten(key)) {
            found = "pref " + key + " not set in this run";
        } else if (!record.prefSavedSinceSet(key)) {
            found = "pref " + key + (record.anySave() ? " set again after the last save"
                                                      : " set, and no save in this run");
        }
        return holds(found.empty(), "pref " + key + " saved", found);
    };
}

// Deleting the key also fails this, because the record notes a delete just as it does a set.
Step unwritten(Args& args) {
    std::string key = args.word("KEY");
    return [key](Session& s) {
        return holds(!s.app().record().prefWritten(key), "pref " + key + " not written in this run",
                     "pref " + key + " written");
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
    t.add({"saved", "expect saved KEY", "a save came after the key's last set in this run", saved});
    t.add({"unwritten", "expect unwritten KEY", "the key was not set in this run", unwritten});
}

}  // namespace bd
