/*
 * Drives a headless engine frame by frame to pin down what a scene load does to objects, their
 * hooks and their running sequences. The fixture registers three scenes and starts the engine,
 * which opens the first; a load runs the target's builder, so its objects are made anew. A load
 * request just queues the change, and the next frame carries it out as it ends. Hooks are noted in
 * a shared journal that tests clear after set-up and compare whole, order included. The teardown
 * test builds its own engine and lets its scope close.
 */
#include <gtest/gtest.h>

#include "tests/core/CoreFixture.h"

namespace bd::test {
namespace {

// Counts frames in a sequence that never ends, and asks for scene loads on request.
class Counter : public Behaviour {
  public:
    int ticks = 0;
    int instanceNumber = 0;
    // The wait comes before the increment, so starting the sequence leaves ticks alone and each
    // later frame adds one.
    Sequence count() {
        while (true) {
            co_await WaitForNextFrame{};
            ++ticks;
        }
    }
    void onCreate() override {
        // The count is shared by the whole test process and not reset, so a number depends on
        // which tests ran earlier; compare differences, not absolute values.
        static int created = 0;
        instanceNumber = ++created;
    }
};

class SceneLoadTest : public ::testing::Test, public CoreFixture {
  protected:
    SceneLoadTest() {
        addScene("First", [&](Scene& s) {
            s.createRoot("first-only").addComponent<Recorder>(journal, "first").recordUpdates =
                false;
            s.createRoot("keeper").addComponent<Counter>();
        });
        addScene("Second", [&](Scene& s) { s.createRoot("second-only").addComponent<Counter>(); });
        addScene("KeepsAtBuild", [&](Scene& s) {
            auto& kept = s.createRoot("kept-at-build");
            kept.addComponent<Recorder>(journal, "kept").recordUpdates = false;
            engine.scenes().keepAcrossLoads(kept);
        });
        engine.start();
    }
};

TEST_F(SceneLoadTest, LoadIsCarriedOutAtTheEndOfTheFrame) {
    host.runFrames(1);
    ASSERT_TRUE(engine.scenes().loadScene("Second"));
    EXPECT_EQ(engine.scenes().activeScene()->name(), "First");
    EXPECT_NE(engine.find("first-only"), nullptr);
    journal.clear();
    host.runFrames(1);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "Second");
    EXPECT_EQ(engine.find("first-only"), nullptr);
    EXPECT_NE(engine.find("second-only"), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:disable", "first:destroy"}));
}

TEST_F(SceneLoadTest, UnknownSceneIsAnErrorAndNothingChanges) {
    auto sink = std::make_shared<CapturingLogSink>();
    engine.log().addSink(sink);
    EXPECT_FALSE(engine.scenes().loadScene("Nowhere"));
    host.runFrames(1);
    EXPECT_EQ(engine.scenes().activeScene()->name(), "First");
    EXPECT_TRUE(sink->contains(LogLevel::Error, "Scene 'Nowhere' is not in the build list"));
}

TEST_F(SceneLoadTest, SurvivorsKeepTheirRunningSequences) {
    SceneObject* keeper = engine.find("keeper");
    auto* counter = keeper->getComponent<Counter>();
    engine.scenes().keepAcrossLoads(*keeper);
    counter->startSequence(counter->count());
    host.runFrames(5);
    engine.scenes().loadScene("Second");
    host.runFrames(5);
    // Second builds no keeper, so finding this very object proves it was carried over. Five frames
    // before the request and five after, the loading one included, give 10 ticks without a gap.
    EXPECT_EQ(engine.find("keeper"), keeper);
    EXPECT_EQ(counter->ticks, 10);
}

TEST_F(SceneLoadTest, ObjectsNotKeptLoseTheirSequences) {
    auto* counter = engine.find("keeper")->getComponent<Counter>();
    const SequenceHandle h = counter->startSequence(counter->count());
    engine.scenes().loadScene("Second");
    host.runFrames(1);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(engine.sequences().runningCount(), 0u);
}

TEST_F(SceneLoadTest, ObjectKeptByItsBuilderStillGetsItsHooks) {
    host.runFrames(1);
    engine.scenes().loadScene("KeepsAtBuild");
    // Clearing after the request loses nothing, as the request itself runs no hook. The first of
    // the two frames ends with the load; by the end of the second, kept:start must be recorded.
    journal.clear();
    host.runFrames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"first:disable", "first:destroy", "kept:create",
                                                 "kept:enable", "kept:start"}));
    engine.scenes().loadScene("Second");
    host.runFrames(1);
    EXPECT_NE(engine.find("kept-at-build"), nullptr);
}

TEST_F(SceneLoadTest, ObjectMadeWhileItsSceneUnloadsGoesWithIt) {
    // The spawner sits on the same object after the recorder, so its hooks follow the recorder's.
    // Its destroy hook adds a root to the scene being torn down: that object gets create and
    // enable, then disable and destroy, with no start between.
    auto& spawner = engine.find("first-only")->addComponent<Meddler>(journal, "spawner");
    spawner.recordUpdates = false;
    spawner.whenDestroyed = [&](Meddler& m) {
        m.engine().scenes().activeScene()->createRoot("spawned").addComponent<Recorder>(journal,
                                                                                        "spawned");
    };
    host.runFrames(1);
    engine.scenes().loadScene("Second");
    journal.clear();
    host.runFrames(1);
    EXPECT_EQ(engine.find("spawned"), nullptr);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"first:disable", "first:destroy", "spawner:disable",
                                        "spawner:destroy", "spawned:create", "spawned:enable",
                                        "spawned:disable", "spawned:destroy"}));
    EXPECT_EQ(engine.updateCount(), 0u);
    host.runFrames(2);  // nothing of the old scene may run any more
}

TEST_F(SceneLoadTest, ReloadGivesFreshBehaviours) {
    host.runFrames(1);
    // Both are read before the reload because this Counter dies with it: the number is copied, and
    // the handle turns false instead of dangling. First builds one Counter, so the replacement is
    // numbered one higher, say 8 after 7.
    const int before = engine.find("keeper")->getComponent<Counter>()->instanceNumber;
    Handle<Behaviour> old = engine.find("keeper")->getComponent<Counter>()->handleAs<Behaviour>();
    engine.scenes().reloadActive();
    host.runFrames(1);
    EXPECT_FALSE(old);
    auto* fresh = engine.find("keeper")->getComponent<Counter>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->instanceNumber, before + 1);
    EXPECT_EQ(engine.scenes().activeScene()->buildIndex(), 0);
}

// The engine goes as the app ends: whatever still runs or waits, every behaviour hears
// its destroyed hook and nothing is left to run on a freed object.
TEST(EngineTeardownTest, EndsEveryObjectWhateverIsStillRunning) {
    // Declared outside the inner block so that it outlives the engine, whose teardown still writes
    // to it.
    std::vector<std::string> journal;
    {
        Engine engine;
        HeadlessHost host(engine);
        engine.scenes().addToBuild("A", [&](Scene& s) {
            auto& m = s.createRoot("busy").addComponent<Meddler>(journal, "busy");
            m.recordUpdates = false;
            m.whenDestroyed = [&](Meddler& dying) {
                dying.startSequence(dying.forever());
                dying.invoke("Nothing", 1);
                dying.engine().scenes().activeScene()->createRoot("late").addComponent<Meddler>(
                    journal, "late", [](Meddler& late) { late.startSequence(late.forever()); });
            };
            s.createRoot("kept")
                .addComponent<Meddler>(
                    journal, "kept",
                    [](Meddler& kept) { kept.engine().scenes().keepAcrossLoads(kept.object()); })
                .recordUpdates = false;
        });
        engine.start();
        auto* busy = engine.find("busy")->getComponent<Meddler>();
        busy->startSequence(busy->forever());
        busy->invoke("Nothing", 10);
        host.runFrames(2);
        journal.clear();
    }
    // The active scene's object goes first, then late, which was created during that teardown; the
    // object kept across loads comes last.
    EXPECT_EQ(journal, (std::vector<std::string>{"busy:disable", "busy:destroy", "late:create",
                                                 "late:enable", "late:disable", "late:destroy",
                                                 "kept:disable", "kept:destroy"}));
}

}  // namespace
}  // namespace bd::test
