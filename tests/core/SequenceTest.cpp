/*
 * Pins the exact frame on which waits end and what ends a sequence early. Stepper's sequences
 * append text such as end@60 to its steps, the number being the engine's frame at that moment; a
 * test starts one, runs frames through the host and compares the list. The fixture makes a new
 * engine with one stepper for each test, so frames count from 0 and expected strings can be
 * absolute. At the default rate 60 frames make a second. Tests that loop over a table of cases
 * give each case its own object, so its steps begin empty.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/core/CoreFixture.h"

namespace bd::test {
namespace {

// Notes the frame at which each step of its sequences runs.
class Stepper : public Behaviour {
  public:
    std::vector<std::string> steps;

    Sequence gameWait(double seconds) {
        steps.push_back("begin@" + frameText());
        co_await WaitForSeconds{seconds};
        steps.push_back("end@" + frameText());
    }
    // The label is taken by value so that the coroutine owns it; a reference to the temporary made
    // from a literal would dangle once the sequence is suspended.
    Sequence named(std::string label, double seconds) {
        co_await WaitForSeconds{seconds};
        steps.push_back(label + "@" + frameText());
    }
    Sequence realWait(double seconds) {
        co_await WaitForSecondsRealtime{seconds};
        steps.push_back("real@" + frameText());
    }
    Sequence endOfFrame(bool* rendered) {
        co_await WaitForEndOfFrame{};
        steps.push_back(*rendered ? "eof-after-render" : "eof-before-render");
    }
    Sequence nextFrames(int count) {
        for (int i = 0; i < count; ++i) {
            co_await WaitForNextFrame{};
            steps.push_back("next@" + frameText());
        }
    }
    // The stop does not cut the body off: the coroutine runs on to its next co_await and is not
    // resumed from there, so the last entry must not appear.
    Sequence selfStopping() {
        steps.push_back("first");
        stopAllSequences();
        co_await WaitForNextFrame{};
        steps.push_back("never");
    }

  private:
    std::string frameText() { return std::to_string(engine().clock().frame()); }
};

class FlagRenderer : public RenderStep {
  public:
    bool rendered = false;
    void render() override { rendered = true; }
};

class SequenceTest : public ::testing::Test, public CoreFixture {
  protected:
    SequenceTest() {
        addScene("A", [&](Scene& s) {
            object = &s.createRoot("stepper");
            stepper = &object->addComponent<Stepper>();
        });
        engine.start();
    }

  public:
    // Public because the actions in WhatStopsASequenceAndWhatDoesNot reach them through a
    // SequenceTest&, which protected access would refuse from inside a derived test class.
    SceneObject* object = nullptr;
    Stepper* stepper = nullptr;
};

TEST_F(SequenceTest, FirstStepRunsInsideTheStartCall) {
    stepper->startSequence(stepper->gameWait(1));
    EXPECT_EQ(stepper->steps, (std::vector<std::string>{"begin@0"}));
}

TEST_F(SequenceTest, GameWaitEndsOnTheExactFrame) {
    struct Case {
        int fps;
        double seconds;
        long long frames;  // after the frame it was begun in
    };
    // The expected count is seconds times rate, rounded up, and at least one: 50 x 1.01 = 50.5
    // gives 51, 60 x 0.01 = 0.6 gives 1, and a wait of 0 still takes 1.
    for (const Case& c : {Case{60, 4, 240}, Case{60, 8, 480}, Case{30, 0.5, 15}, Case{60, 0, 1},
                          Case{60, 0.01, 1}, Case{50, 1.01, 51}}) {
        SCOPED_TRACE(std::to_string(c.fps) + " fps, " + std::to_string(c.seconds) + " s");
        auto& obj = engine.scenes().activeScene()->createRoot("case");
        auto& s = obj.addComponent<Stepper>();
        host.setFramesPerSecond(c.fps);
        const auto begunIn = engine.clock().frame();
        s.startSequence(s.gameWait(c.seconds));
        for (int i = 0; i < 1000 && s.steps.size() < 2; ++i) host.runFrames(1);
        ASSERT_EQ(s.steps.size(), 2u);
        // substr(4) drops the "end@" prefix. The frame counter runs on between cases, so the
        // starting frame is subtracted: the second case begins at 241 and ends at 721, which is
        // 480.
        EXPECT_EQ(std::stoll(s.steps[1].substr(4)) - begunIn, c.frames);
        obj.destroy();
        host.runFrames(1);
    }
}

TEST_F(SequenceTest, GameWaitStandsStillAtTimeScaleZeroAndResumes) {
    stepper->startSequence(stepper->gameWait(1));  // due at frame 60
    host.runFrames(30);
    engine.clock().setTimeScale(0);
    host.runFrames(100);
    EXPECT_EQ(stepper->steps.size(), 1u);
    engine.clock().setTimeScale(1);
    // Thirty frames of the wait were used up before the freeze, so thirty remain: 30 + 100 + 29 =
    // 159 is one frame too early, and 160 is the end.
    host.runFrames(29);
    EXPECT_EQ(stepper->steps.size(), 1u);
    host.runFrames(1);
    EXPECT_EQ(stepper->steps.back(), "end@160");
}

TEST_F(SequenceTest, HalfTimeScaleDoublesTheFrames) {
    engine.clock().setTimeScale(0.5f);
    stepper->startSequence(stepper->gameWait(1));
    host.runFrames(120);
    EXPECT_EQ(stepper->steps.back(), "end@120");
}

TEST_F(SequenceTest, RealTimeWaitEndsAtTimeScaleZero) {
    engine.clock().setTimeScale(0);
    stepper->startSequence(stepper->realWait(2));
    host.runFrames(119);
    EXPECT_TRUE(stepper->steps.empty());
    host.runFrames(1);
    EXPECT_EQ(stepper->steps, (std::vector<std::string>{"real@120"}));
}

TEST_F(SequenceTest, EndOfFrameWaitRunsAfterRendering) {
    FlagRenderer renderer;
    engine.setRenderStep(&renderer);
    stepper->startSequence(stepper->endOfFrame(&renderer.rendered));
    host.runFrames(1);
    // The renderer is a local while the engine belongs to the fixture, so the pointer is taken
    // back before the renderer goes out of scope.
    engine.setRenderStep(nullptr);
    EXPECT_EQ(stepper->steps, (std::vector<std::string>{"eof-after-render"}));
}

TEST_F(SequenceTest, NextFrameWaitResumesOncePerFrame) {
    stepper->startSequence(stepper->nextFrames(3));
    host.runFrames(3);
    EXPECT_EQ(stepper->steps, (std::vector<std::string>{"next@1", "next@2", "next@3"}));
}

TEST_F(SequenceTest, WhatStopsASequenceAndWhatDoesNot) {
    struct Case {
        const char* name;
        std::function<void(SequenceTest&)> act;
        bool stillRuns;
    };
    const std::vector<Case> cases = {
        {"stop-all", [](SequenceTest& t) { t.stepper->stopAllSequences(); }, false},
        {"nothing", [](SequenceTest&) {}, true},
        {"deactivation", [](SequenceTest& t) { t.object->setActive(false); }, false},
        {"destruction", [](SequenceTest& t) { t.object->destroy(); }, false},
        {"disabling the behaviour", [](SequenceTest& t) { t.stepper->setEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& obj = engine.scenes().activeScene()->createRoot("case");
        auto& s = obj.addComponent<Stepper>();
        // The actions find their target through these members, so both must point at this case's
        // object before act runs.
        object = &obj;
        stepper = &s;
        const SequenceHandle h = s.startSequence(s.nextFrames(1000));
        const Handle<SceneObject> alive = obj.handle();
        host.runFrames(1);
        c.act(*this);
        host.runFrames(1);
        EXPECT_EQ(h.running(), c.stillRuns);
        // After the destruction case obj and s refer to an object that is gone, so the handle is
        // asked first. In the other cases the object is made active again, which must not bring
        // back a sequence that deactivation ended.
        if (alive) {
            const std::size_t before = s.steps.size();
            obj.setActive(true);
            host.runFrames(2);
            EXPECT_EQ(s.steps.size() > before, c.stillRuns);
            obj.destroy();
            host.runFrames(1);
        }
    }
}

TEST_F(SequenceTest, StoppingOneSequenceLeavesTheOthers) {
    const SequenceHandle a = stepper->startSequence(stepper->nextFrames(10));
    const SequenceHandle b = stepper->startSequence(stepper->nextFrames(10));
    a.stop();
    a.stop();  // a second stop of a finished sequence does nothing
    host.runFrames(1);
    EXPECT_FALSE(a.running());
    EXPECT_TRUE(b.running());
}

TEST_F(SequenceTest, SequenceThatStopsItselfEndsAtItsNextWait) {
    stepper->startSequence(stepper->selfStopping());
    host.runFrames(2);
    EXPECT_EQ(stepper->steps, (std::vector<std::string>{"first"}));
    EXPECT_EQ(engine.sequences().runningCount(), 0u);
}

TEST_F(SequenceTest, WaitLongerThanAnyRunNeverEnds) {
    struct Case {
        const char* name;
        std::function<Sequence(Stepper&)> make;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {"game 1e300 s", [](Stepper& s) { return s.gameWait(1e300); }},
        {"game float max",
         [](Stepper& s) { return s.gameWait(std::numeric_limits<float>::max()); }},
        {"game infinity", [&](Stepper& s) { return s.gameWait(inf); }},
        {"game NaN", [](Stepper& s) { return s.gameWait(std::nan("")); }},
        {"real 1e300 s", [](Stepper& s) { return s.realWait(1e300); }},
        {"real infinity", [&](Stepper& s) { return s.realWait(inf); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& obj = engine.scenes().activeScene()->createRoot("case");
        auto& s = obj.addComponent<Stepper>();
        const SequenceHandle h = s.startSequence(c.make(s));
        // 1e300 seconds fit no 64-bit tick count. If a huge, infinite or NaN wait turned into a
        // due time already past, it would be over on the next frame, so three frames are enough to
        // show it.
        host.runFrames(3);
        EXPECT_TRUE(h.running());
        obj.destroy();
        host.runFrames(1);
    }
}

TEST_F(SequenceTest, StoppedWaitsDoNotPileUp) {
    for (const bool real : {false, true}) {
        SCOPED_TRACE(real ? "real time" : "game time");
        // No frame runs in this loop and an endless wait never comes due, so the entries of
        // stopped waits have to be dropped by the starts and stops themselves.
        for (int i = 0; i < 10'000; ++i) {
            const double forever = std::numeric_limits<double>::infinity();
            auto h = stepper->startSequence(real ? stepper->realWait(forever)
                                                 : stepper->gameWait(forever));
            stepper->stopSequence(h);
        }
        EXPECT_EQ(engine.sequences().runningCount(), 0u);
        EXPECT_LT(engine.sequences().timedWaitEntries(), 200u);
    }
}

TEST_F(SequenceTest, WaitsResumeInOrderAfterTheHeapIsRebuilt) {
    // Kept: a at 1 s, b at 0.5 s, c at 1 s (after a). 300 stopped waits in between.
    std::vector<SequenceHandle> dropped;
    stepper->startSequence(stepper->named("a", 1));
    for (int i = 0; i < 150; ++i) dropped.push_back(stepper->startSequence(stepper->gameWait(0.7)));
    stepper->startSequence(stepper->named("b", 0.5));
    for (int i = 0; i < 150; ++i) dropped.push_back(stepper->startSequence(stepper->gameWait(0.2)));
    stepper->startSequence(stepper->named("c", 1));
    for (auto& h : dropped) h.stop();
    EXPECT_LT(engine.sequences().timedWaitEntries(), 64u);
    // Removes the 300 begin entries. The dropped waits of 0.7 s and 0.2 s would fall due at frames
    // 42 and 12, so one that slipped through would add an end entry. Both a and c are due at frame
    // 60 and must keep their starting order.
    stepper->steps.clear();
    host.runFrames(60);
    EXPECT_EQ(stepper->steps, (std::vector<std::string>{"b@30", "a@60", "c@60"}));
}

TEST_F(SequenceTest, EmptySequenceStartsNothingAndReachesNoOther) {
    const SequenceHandle other = stepper->startSequence(stepper->nextFrames(3));
    Sequence taken = stepper->nextFrames(1);
    // The move empties taken; holder now owns the coroutine, which is never started. The other
    // sequence is there so that a start or stop of nothing that reached a wrong one would show.
    Sequence holder = std::move(taken);
    const SequenceHandle none = stepper->startSequence(std::move(taken));
    EXPECT_TRUE(stepper->steps.empty());  // the other sequence was not resumed early
    EXPECT_FALSE(none.running());
    none.stop();
    EXPECT_TRUE(other.running());
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectIsRefused) {
    object->setActive(false);
    const SequenceHandle h = stepper->startSequence(stepper->nextFrames(1));
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(stepper->steps.empty());
}

}  // namespace
}  // namespace bd::test
