// The memory a long run of the app holds for its record: a city level played once, its
// changes (log lines, ad calls, analytics events, stored keys ...) then sent again and
// again through the same run's change feed, as a thousand levels in one sitting would send
// them, with the level number of each. The counters give the heap in use after 10, 100 and
// 1,000 levels (glibc's count of allocated bytes), for a script's run (its questions known)
// and for text play (a window of the latest): flat means the record does not grow.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <optional>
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
#include "platform/core/HeadlessHost.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/DataFolder.h"
#include "platform/sdk/MobileAds.h"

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

// The heap grown since it was made, noted after levels 10, 100 and 1,000.
class HeapAfterLevels {
  public:
    void noteLevel(int n) {
        if (n == 10) at10_ = heapInUse();
        if (n == 100) at100_ = heapInUse();
        if (n == 1000) at1000_ = heapInUse();
    }
    void report(benchmark::State& state) const {
        const auto kb = [this](std::size_t at) {
            return (static_cast<double>(at) - static_cast<double>(before_)) / 1024;
        };
        state.counters["heap_kb_10_levels"] = kb(at10_);
        state.counters["heap_kb_100_levels"] = kb(at100_);
        state.counters["heap_kb_1000_levels"] = kb(at1000_);
    }

  private:
    std::size_t before_ = heapInUse();
    std::size_t at10_ = 0, at100_ = 0, at1000_ = 0;
};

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
        HeapAfterLevels heap;
        for (int n = 1; n <= 1000; ++n) {
            for (const Sent& s : level) {
                if (s.kind != "log" && s.kind != "analytics" && s.kind != "ad-call" &&
                    s.kind != "pref-set" && s.kind != "pref-save")
                    continue;
                const std::string value = s.kind == "pref-set" ? s.value : numbered(s.value, n);
                feed.emit(s.kind, s.subject, value);
            }
            heap.noteLevel(n);
        }
        heap.report(state);
        state.counters["record_kb"] =
            static_cast<double>(session.app().record().bytesHeld()) / 1024;
    }
}
BENCHMARK(BM_RecordOverAThousandLevels)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The simulated SDKs over a long sitting: each level sends the game's usual analytics
// events and makes the usual ad calls (an interstitial loaded, shown and destroyed, a
// banner created, loaded, shown, hidden and destroyed), each carrying the level's number.
// The counters give the heap in use after 10, 100 and 1,000 levels: flat means the SDKs
// do not grow with the run.
void BM_SdkCallsOverAThousandLevels(benchmark::State& state) {
    for (auto _ : state) {
        const bd::TempFolder folder;
        bd::Engine engine;
        engine.emplaceService<bd::DataFolder>(folder.path());
        engine.start();
        bd::HeadlessHost host(engine, 60);
        bd::Analytics& analytics = engine.service<bd::Analytics>();
        bd::MobileAds& ads = engine.service<bd::MobileAds>();
        HeapAfterLevels heap;
        for (int n = 1; n <= 1000; ++n) {
            const std::string unit = "unit-" + std::to_string(n);
            std::shared_ptr<bd::InterstitialAd> ad;
            ads.load<bd::InterstitialAd>(unit, bd::AdRequest{},
                                         [&ad](std::shared_ptr<bd::InterstitialAd> a,
                                               const std::optional<bd::AdError>&) { ad = a; });
            auto banner = ads.createBannerView(unit, bd::AdSize::banner(), bd::AdPosition::Top);
            banner->loadAd(bd::AdRequest{});
            banner->show();
            analytics.logEvent("level_start", {{"level", static_cast<double>(n)}});
            host.runSeconds(1);
            if (ad) ad->show();
            host.runSeconds(1);
            analytics.logEvent("level_complete_city", {{"level", static_cast<double>(n)}});
            analytics.logEvent("ad_revenue", {{"value", 0.00075}, {"currency", "USD"}});
            if (ad) ad->destroy();
            banner->hide();
            banner->destroy();
            heap.noteLevel(n);
        }
        heap.report(state);
    }
}
BENCHMARK(BM_SdkCallsOverAThousandLevels)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
