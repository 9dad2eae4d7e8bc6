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
    EXPECT_EQ(caller->pingFrames, (std::vector<long long>{720}));
}

TEST_F(DelayedCallTest, TwoPendingCallsOfOneNameBothRun) {
    caller->invoke("Ping", 1);
    host.runFrames(30);
    caller->invoke("Ping", 1);
    EXPECT_TRUE(caller->isInvoking("Ping"));
    host.runFrames(60);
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
    host.runFrames(120);
    EXPECT_EQ(engine.delayedCalls().pendingCount(), 0u);
}

TEST_F(DelayedCallTest, UnknownOperationLogsAnError) {
    auto sink = std::make_shared<CapturingLogSink>();
    engine.log().addSink(sink);
    caller->invoke("Nope", 0);
    host.runFrames(1);
    EXPECT_TRUE(sink->contains(LogLevel::Error, "Caller has no operation Nope"));
}

}  // namespace
}  // namespace bd::test
