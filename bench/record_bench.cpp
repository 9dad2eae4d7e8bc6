// The memory a long run of the app holds for its record: a city level played once, its
// changes (log lines, ad calls, analytics events, stored keys ...) then sent again and
// again through the same run's change feed, as a thousand levels in one sitting would send
// them, with the level number of each. The counters give the heap in use after 10, 100 and
// 1,000 levels (glibc's count of allocated bytes), for a script's run (its questions known)
// and for text play (a window of the latest): flat means the record does not grow.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <string_view>
#include <vector>

#include "bench/LevelScripts.h"
#include "app/CommandTable.h"
#include "app/GameSetup.h"
#include "app/RunRecord.h"
#include "app/Session.h"
#include "app/TempFolder.h"
#include "app/Words.h"
#include "platform/core/Engine.h"

namespace {

struct Sent {
    std::string kind, subject, value;
};

// What one city level sent out, kept as text.
std::vector<Sent> oneLevel() {
    const bd::TempFolder folder;
    std::vector<Sent> sent;
    bd::Session::Options o;
    o.start.dataFolder = folder.path();
    o.onChange = [&sent](const bd::Change& c) {
        sent.push_back({std::string(c.kind), std::string(c.subject), std::string(c.value)});
    };
    bd::Session session(bd::gameSetup(), std::move(o));
    bench::run(session, bench::kToTheBus);
    bench::run(session, bench::kToTheEnd);
    return sent;
}

// Each level's lines carry its number, as "level=3" does, so no two levels send the same.
std::string numbered(const std::string& text, int level) {
    return text.empty() ? text : text + " #" + std::to_string(level);
}

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

void BM_RecordOverAThousandLevels(benchmark::State& state) {
    const bool scripted = state.range(0) == 1;
    const std::vector<Sent> level = oneLevel();
    for (auto _ : state) {
        const bd::TempFolder folder;
        bd::Session::Options o;
        o.start.dataFolder = folder.path();
        if (scripted) {
            auto questions = std::make_shared<bd::RecordQuestions>();
            questions->logs.insert({"warning", "one line a script asks for"});
            questions->events.insert({"level_complete_city", {"level=1"}});
            o.questions = questions;
        }
        bd::Session session(bd::gameSetup(), std::move(o));
        session.frames(1);
        const bd::ChangeFeed& feed = session.engine().changes();
        std::size_t at10 = 0, at100 = 0, at1000 = 0;
        const std::size_t before = heapInUse();
        for (int n = 1; n <= 1000; ++n) {
            for (const Sent& s : level) {
                if (s.kind != "log" && s.kind != "analytics" && s.kind != "ad-call" &&
                    s.kind != "pref-set" && s.kind != "pref-save")
                    continue;
                const std::string value = s.kind == "pref-set" ? s.value : numbered(s.value, n);
                feed.emit(s.kind, s.subject, value);
            }
            if (n == 10) at10 = heapInUse();
            if (n == 100) at100 = heapInUse();
            if (n == 1000) at1000 = heapInUse();
        }
        const auto kb = [before](std::size_t at) {
            return (static_cast<double>(at) - static_cast<double>(before)) / 1024;
        };
        state.counters["heap_kb_10_levels"] = kb(at10);
        state.counters["heap_kb_100_levels"] = kb(at100);
        state.counters["heap_kb_1000_levels"] = kb(at1000);
        state.counters["record_kb"] =
            static_cast<double>(session.app().record().bytesHeld()) / 1024;
    }
}
BENCHMARK(BM_RecordOverAThousandLevels)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
