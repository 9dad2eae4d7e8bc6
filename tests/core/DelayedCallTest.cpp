/*
 * Asks for named operations of a behaviour after a delay, then checks on which frame they run,
 * what a cancel reaches and what stays queued. The fixture starts an engine with one scene; a test
 * queues calls with invoke and moves time on with host.runFrames, 60 frames making one second of
 * game time at scale 1. The operations note their runs in the behaviour or in a journal, which the
 * test reads afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/core/CoreFixture.h"

namespace bd::test {
namespace {

class Caller : public Behaviour {
  public:
    std::vector<long long> pingFrames;
    int pongs = 0;
    void Ping() { pingFrames.push_back(engine().clock().frame()); }
    void Pong() { ++pongs; }

    // invoke knows an operation by its text, and this table ties the text to the method. It is
    // built on the first call and shared by all instances.
    const TypeInfo& typeInfo() const override {
        static const TypeInfo info = TypeBuilder<Caller>("Caller")
                                         .op("Ping", &Caller::Ping)
                                         .op("Pong", &Caller::Pong)
                                         .build();
        return info;
    }
};

class DelayedCallTest : public ::testing::Test, public CoreFixture {
  protected:
    DelayedCallTest() {
        addScene("A", [&](Scene& s) {
            object = &s.createRoot("caller");
            caller = &object->addComponent<Caller>();
        });
        // The builder above runs inside start, so object and caller are null until then.
        engine.start();
    }
    SceneObject* object = nullptr;
    Caller* caller = nullptr;
};

TEST_F(DelayedCallTest, DueInGameTime) {
    caller->invoke("Ping", 2);
    host.runFrames(60);
    engine.clock().setTimeScale(0);
    host.runFrames(600);
    EXPECT_TRUE(caller->pingFrames.empty());
    engine.clock().setTimeScale(1);
    host.runFrames(60);
    // The first 60 frames bring 1 s of the 2 s, the 600 at scale 0 bring none, and the last 60
    // bring the rest: 60 + 600 + 60 = 720.
    EXPECT_EQ(caller->pingFrames, (std::vector<long long>{720}));
}

TEST_F(DelayedCallTest, TwoPendingCallsOfOneNameBothRun) {
    caller->invoke("Ping", 1);
    host.runFrames(30);
    caller->invoke("Ping", 1);
    EXPECT_TRUE(caller->isInvoking("Ping"));
    host.runFrames(60);
    // Asked for at frames 0 and 30 with 1 s each, the calls come due at 60 and 90; the second
    // request neither replaces nor delays the first.
    EXPECT_EQ(caller->pingFrames, (std::vector<long long>{60, 90}));
    EXPECT_FALSE(caller->isInvoking("Ping"));
}

TEST_F(DelayedCallTest, CancelByNameCancelsAllOfThatNameOnly) {
    caller->invoke("Ping", 1);
    caller->invoke("Ping", 2);
    caller->invoke("Pong", 1);
    caller->cancelInvoke("Ping");
    host.runFrames(150);
    EXPECT_TRUE(caller->pingFrames.empty());
    EXPECT_EQ(caller->pongs, 1);
}

TEST_F(DelayedCallTest, DelayLongerThanAnyRunNeverComes) {
    // NaN compares false with everything, so it has to count as never due rather than as due at
    // once.
    for (const double seconds : {1e300, std::numeric_limits<double>::infinity(), std::nan("")}) {
        SCOPED_TRACE(seconds);
        caller->invoke("Ping", seconds);
        host.runFrames(3);
        EXPECT_TRUE(caller->pingFrames.empty());
        EXPECT_TRUE(caller->isInvoking("Ping"));
        caller->cancelInvoke("Ping");
    }
}

TEST_F(DelayedCallTest, DestroyedBehaviourDropsItsCalls) {
    caller->invoke("Pong", 1);
    object->destroy();
    // The object goes at the end of the first frame, long before its call is due at frame 60. From
    // then on caller dangles, so the check asks the engine instead.
    host.runFrames(120);
    EXPECT_EQ(engine.delayedCalls().pendingCount(), 0u);
}

TEST_F(DelayedCallTest, CancelledCallsDoNotPileUpInTheQueue) {
    // An endless delay cancelled over and over, as a behaviour re-arming a timeout does.
    for (int i = 0; i < 10'000; ++i) {
        caller->invoke("Ping", std::numeric_limits<double>::infinity());
        caller->cancelInvoke("Ping");
    }
    EXPECT_EQ(engine.delayedCalls().pendingCount(), 0u);
    // An infinite delay never comes due, so cancelled entries cannot leave by being reached. The
    // bound lets some linger for a while but not grow with the 10,000 rounds.
    EXPECT_LT(engine.delayedCalls().heapSize(), 200u);
}

TEST_F(DelayedCallTest, DestroyedBehavioursLeaveNothingQueued) {
    for (int i = 0; i < 200; ++i) {
        auto& c = object->addChild("c" + std::to_string(i)).addComponent<Caller>();
        c.invoke("Ping", std::numeric_limits<double>::infinity());
    }
    // Destroying the parent takes its 200 children along at the end of the next frame, and their
    // calls must go with them.
    object->destroy();
    host.runFrames(1);
    EXPECT_EQ(engine.delayedCalls().pendingCount(), 0u);
    EXPECT_LT(engine.delayedCalls().heapSize(), 64u);
}

// Cancelling most of a long queue rebuilds it; what is left must still run earliest first
// and, among equal times, in the order it was asked for.
class Counter : public Behaviour {
  public:
    std::vector<std::string>* journal = nullptr;
    std::string name;
    void Tick() { journal->push_back(name + "@" + std::to_string(engine().clock().frame())); }
    void Drop() {}
    const TypeInfo& typeInfo() const override {
        static const TypeInfo info =
            TypeBuilder<Counter>("Counter").op("Tick", &Counter::Tick).op("Drop", &Counter::Drop).build();
        return info;
    }
};

TEST_F(DelayedCallTest, OrderHoldsAfterTheQueueIsRebuilt) {
    std::vector<std::string> ran;
    std::vector<Counter*> counters;
    for (int i = 0; i < 4; ++i) {
        auto& c = object->addChild("c" + std::to_string(i)).addComponent<Counter>();
        c.journal = &ran;
        c.name = "c" + std::to_string(i);
        counters.push_back(&c);
    }
    // c3 and c1 at 1 s, c2 at 0.5 s, c0 at 1 s after them: due order c2, c3, c1, c0.
    counters[3]->invoke("Tick", 1);
    counters[1]->invoke("Tick", 1);
    // The delays run from 0.25 s to 0.749 s, on both sides of c2's 0.5 s, so the calls to be
    // cancelled lie mixed with those that stay.
    for (int i = 0; i < 500; ++i) counters[i % 4]->invoke("Drop", 0.25 + i * 0.001);
    counters[2]->invoke("Tick", 0.5);
    counters[0]->invoke("Tick", 1);
    // This takes out 500 of the 504 entries. Only the four Tick calls are left, and three of them
    // share one due time.
    for (Counter* c : counters) c->cancelInvoke("Drop");
    EXPECT_LT(engine.delayedCalls().heapSize(), 64u);
    host.runFrames(90);
    EXPECT_EQ(ran, (std::vector<std::string>{"c2@30", "c3@60", "c1@60", "c0@60"}));
}

TEST_F(DelayedCallTest, UnknownOperationLogsAnError) {
    // The sink is in place before the call is asked for, so it hears the error whether that is
    // logged at the request or when the call is due.
    auto sink = std::make_shared<CapturingLogSink>();
    engine.log().addSink(sink);
    caller->invoke("Nope", 0);
    host.runFrames(1);
    EXPECT_TRUE(sink->contains(LogLevel::Error, "Caller has no operation Nope"));
}

}  // namespace
}  // namespace bd::test
