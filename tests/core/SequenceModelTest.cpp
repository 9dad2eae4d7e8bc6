// The sequence scheduler against a model of its waits: any mix of starts, stops, frames and
// time scales ends each sequence on the frame the model says, and never a stopped one.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "tests/core/CoreFixture.h"

namespace bd::test {
namespace {

// One frame at 60 frames a second, in engine ticks.
constexpr Ticks kFrame = kTicksPerSecond / 60;
// Scales whose game step is a whole number of ticks, 0 among them.
constexpr float kScales[] = {0.0f, 0.5f, 1.0f, 2.0f};

enum class Kind { Game, Real, Next };

class Waiter : public Behaviour {
  public:
    std::map<int, std::int64_t> endedAt;  // tag -> frame

    Sequence wait(int tag, Kind kind, int frames) {
        const double seconds = frames / 60.0;
        if (kind == Kind::Game) co_await WaitForSeconds{seconds};
        if (kind == Kind::Real) co_await WaitForSecondsRealtime{seconds};
        if (kind == Kind::Next) co_await WaitForNextFrame{};
        endedAt[tag] = engine().clock().frame();
    }
};

// What the scheduler should do, worked out from the rules: a wait begun in a frame is over
// on the first later frame whose clock has reached its end; a next-frame wait on the next.
struct ModelSequence {
    Kind kind;
    std::int64_t begunFrame;
    Ticks due;
    bool stopped = false;
    std::optional<std::int64_t> endedAt;
};

struct Model {
    std::int64_t frame = 0;
    Ticks game = 0;
    Ticks real = 0;
    float scale = 1.0f;
    std::vector<ModelSequence> sequences;

    void runFrame() {
        ++frame;
        real += kFrame;
        game += static_cast<Ticks>(std::llround(static_cast<double>(kFrame) * scale));
        for (ModelSequence& s : sequences) {
            if (s.stopped || s.endedAt || frame <= s.begunFrame) continue;
            const bool over =
                s.kind == Kind::Next || (s.kind == Kind::Game ? game >= s.due : real >= s.due);
            if (over) s.endedAt = frame;
        }
    }
};

class Fixture : public CoreFixture {
  public:
    Fixture() {
        addScene("A", [&](Scene& s) { waiter = &s.createRoot("waiter").addComponent<Waiter>(); });
        engine.start();
    }
    Waiter* waiter = nullptr;
};

RC_GTEST_PROP(SequenceModel, EverySequenceEndsOnTheFrameTheRulesSay, ()) {
    Fixture f;
    Model model;
    model.frame = f.engine.clock().frame();
    model.game = secondsToTicks(f.engine.clock().time());
    model.real = secondsToTicks(f.engine.clock().realtime());
    std::vector<SequenceHandle> handles;

    const auto steps = *rc::gen::resize(
        60,
        rc::gen::arbitrary<std::vector<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t>>>());
    for (const auto& [op, a, b] : steps) {
        switch (op % 4) {
            case 0: {  // start a wait of 0 to 9 frames' length
                const auto kind = static_cast<Kind>(a % 3);
                const int frames = b % 10;
                const int tag = static_cast<int>(model.sequences.size());
                const Ticks now = kind == Kind::Game ? model.game : model.real;
                model.sequences.push_back(
                    {kind, model.frame, now + frames * kFrame, false, std::nullopt});
                handles.push_back(f.waiter->startSequence(f.waiter->wait(tag, kind, frames)));
                break;
            }
            case 1:  // stop one, running or not
                if (!handles.empty()) {
                    const std::size_t i = a % handles.size();
                    handles[i].stop();
                    if (!model.sequences[i].endedAt) model.sequences[i].stopped = true;
                }
                break;
            case 2:
                model.scale = kScales[a % std::size(kScales)];
                f.engine.clock().setTimeScale(model.scale);
                break;
            default:
                for (int n = 1 + a % 4; n > 0; --n) {
                    f.host.runFrames(1);
                    model.runFrame();
                }
                break;
        }
        RC_ASSERT(f.engine.clock().frame() == model.frame);
        for (std::size_t i = 0; i < model.sequences.size(); ++i) {
            const auto it = f.waiter->endedAt.find(static_cast<int>(i));
            const std::optional<std::int64_t> got =
                it == f.waiter->endedAt.end() ? std::nullopt : std::optional(it->second);
            RC_ASSERT(got == model.sequences[i].endedAt);
            RC_ASSERT(handles[i].running() ==
                      (!model.sequences[i].stopped && !model.sequences[i].endedAt));
        }
    }
}

}  // namespace
}  // namespace bd::test
