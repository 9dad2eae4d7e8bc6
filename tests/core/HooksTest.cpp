/*
 * Pins down the order in which an engine calls the hooks of behaviours, and what happens when the
 * scene changes while hooks run. A test registers scene builders, starts the engine, which runs
 * the first builder, and then steps frames through the host. Recorders write to the fixture's
 * journal, often cleared between steps so that a comparison covers one stretch of frames. Changes
 * come from the test between frames or from hooks in the middle of a walk, and the expected
 * journals show which take effect at once and which wait for the end of the frame.
 */
#include <gtest/gtest.h>

#include <utility>

#include "tests/core/CoreFixture.h"

namespace bd::test {
namespace {

using Journal = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so the journal and the engine start out empty.
class HooksTest : public ::testing::Test, public CoreFixture {};

TEST_F(HooksTest, SceneLoadCreatesAndEnablesEveryObjectBeforeAnyStart) {
    addScene("A", [&](Scene& s) {
        s.createRoot("one").addComponent<Recorder>(journal, "one");
        auto& two = s.createRoot("two");
        two.addComponent<Recorder>(journal, "two");
        two.addChild("child").addComponent<Recorder>(journal, "child");
    });
    engine.start();
    // Creation and enabling go object by object, a parent before its child, and happen inside
    // start. The start hooks wait for the first frame.
    EXPECT_EQ(journal, (Journal{"one:create", "one:enable", "two:create", "two:enable",
                                "child:create", "child:enable"}));
    journal.clear();
    host.runFrames(2);
    // Each phase walks all the behaviours before the next phase begins, so no late hook runs until
    // the last update is done. Start appears in the first of the two frames only.
    EXPECT_EQ(journal,
              (Journal{"one:start", "two:start", "child:start", "one:update", "two:update",
                       "child:update", "one:late", "two:late", "child:late", "one:update",
                       "two:update", "child:update", "one:late", "two:late", "child:late"}));
}

TEST_F(HooksTest, InactiveObjectIsCreatedWhenFirstActivated) {
    addScene("A", [&](Scene& s) {
        auto& panel = s.createRoot("panel");
        panel.setActive(false);
        panel.addComponent<Recorder>(journal, "panel").recordUpdates = false;
        panel.addChild("label").addComponent<Recorder>(journal, "label").recordUpdates = false;
    });
    engine.start();
    host.runFrames(1);
    EXPECT_TRUE(journal.empty());

    // find sees active objects only, so the switched-off panel has to be reached through the
    // scene's roots.
    SceneObject* panel = engine.scenes().activeScene()->roots()[0].get();
    panel->setActive(true);
    // Switching the parent on reaches down to the label, whose own switch was never off.
    EXPECT_EQ(journal, (Journal{"panel:create", "panel:enable", "label:create", "label:enable"}));
    journal.clear();
    host.runFrames(1);
    EXPECT_EQ(journal, (Journal{"panel:start", "label:start"}));
    journal.clear();

    panel->setActive(false);
    panel->setActive(true);
    host.runFrames(1);
    // Created and started once; only enable and disable repeat.
    EXPECT_EQ(journal, (Journal{"panel:disable", "label:disable", "panel:enable", "label:enable"}));
}

TEST_F(HooksTest, ChildUnderInactiveParentWaitsForTheParent) {
    addScene("A", [&](Scene& s) {
        auto& parent = s.createRoot("parent");
        parent.setActive(false);
        parent.addChild("child").addComponent<Recorder>(journal, "child").recordUpdates = false;
    });
    engine.start();
    SceneObject& parent = *engine.scenes().activeScene()->roots()[0];
    SceneObject& child = *parent.child(0);
    // An object is active only if it and its ancestors are switched on. With the child's own
    // switch off, activating the parent creates nothing; switching the child on then completes the
    // chain.
    child.setActive(false);
    parent.setActive(true);
    EXPECT_TRUE(journal.empty());
    child.setActive(true);
    EXPECT_EQ(journal, (Journal{"child:create", "child:enable"}));
}

TEST_F(HooksTest, StartRunsOnceBeforeTheFirstUpdateEvenWhenReEnabled) {
    Recorder* rec = nullptr;
    addScene("A", [&](Scene& s) { rec = &s.createRoot("r").addComponent<Recorder>(journal, "r"); });
    engine.start();
    // Switched off before any frame has run, the behaviour has been created but not started, so
    // its start is still owed when it is enabled again.
    rec->setEnabled(false);
    host.runFrames(1);
    EXPECT_EQ(journal, (Journal{"r:create", "r:enable", "r:disable"}));
    journal.clear();
    rec->setEnabled(true);
    host.runFrames(1);
    // Off and on between two frames repeats the disable and enable hooks, but the start already
    // given is not repeated.
    rec->setEnabled(false);
    rec->setEnabled(true);
    host.runFrames(1);
    EXPECT_EQ(journal, (Journal{"r:enable", "r:start", "r:update", "r:late", "r:disable",
                                "r:enable", "r:update", "r:late"}));
}

TEST_F(HooksTest, DisabledBehaviourGetsNoUpdate) {
    Recorder* rec = nullptr;
    addScene("A", [&](Scene& s) { rec = &s.createRoot("r").addComponent<Recorder>(journal, "r"); });
    engine.start();
    host.runFrames(1);
    rec->setEnabled(false);
    journal.clear();
    host.runFrames(3);
    EXPECT_TRUE(journal.empty());
}

TEST_F(HooksTest, BehavioursSwitchedOffAndOnDuringTheWalkKeepOneSlotEach) {
    class Flipper : public Behaviour {
      public:
        std::vector<Behaviour*> flips;
        int updates = 0;
        void onUpdate() override {
            ++updates;
            // The exchange empties flips before the toggling begins, so the flips happen in one
            // frame only, and the loop walks a list that nothing else can change.
            for (Behaviour* b : std::exchange(flips, {})) {
                b->setEnabled(false);
                b->setEnabled(true);
            }
        }
    };
    std::vector<Flipper*> f;
    addScene("A", [&](Scene& s) {
        for (int i = 0; i < 4; ++i) f.push_back(&s.createRoot("f").addComponent<Flipper>());
    });
    engine.start();
    // One that has run this frame, one still to run, and itself.
    f[1]->flips = {f[0], f[2], f[1]};
    host.runFrames(1);
    const auto updates = [&] {
        std::vector<int> n;
        for (Flipper* x : f) n.push_back(x->updates);
        return n;
    };
    // Enabled again, f[2] joins the end of the list and runs from the next frame.
    EXPECT_EQ(updates(), (std::vector<int>{1, 1, 0, 1}));
    host.runFrames(3);
    EXPECT_EQ(updates(), (std::vector<int>{4, 4, 3, 4}));
    EXPECT_EQ(engine.updateCount(), 4u);
    // The slots the list gave out after closing its gaps still name the right ones.
    f[2]->setEnabled(false);
    f[1]->setEnabled(false);
    host.runFrames(1);
    EXPECT_EQ(updates(), (std::vector<int>{5, 4, 3, 5}));
    // Only f[0] and f[3] are still enabled, and they are the two whose counts went from 4 to 5.
    EXPECT_EQ(engine.updateCount(), 2u);
}

TEST_F(HooksTest, DestroyHappensAtTheEndOfTheFrameWithDisableThenDestroy) {
    class Killer : public Behaviour {
      public:
        SceneObject* victim = nullptr;
        std::vector<std::string>* journal = nullptr;
        void onUpdate() override {
            if (!victim) return;
            // destroy only marks the victim, which is why its late hook still follows in the
            // expected journal before disable and destroy.
            victim->destroy();
            journal->push_back(std::string("killer:after-destroy-call"));
            // The victim is gone after this frame, so the pointer must not be used in a later
            // update.
            victim = nullptr;
        }
    };
    addScene("A", [&](Scene& s) {
        auto& victim = s.createRoot("victim");
        victim.addComponent<Recorder>(journal, "victim");
        auto& k = s.createRoot("killer").addComponent<Killer>();
        k.victim = &victim;
        k.journal = &journal;
    });
    engine.start();
    // A handle can be asked whether its object still exists, where a plain pointer would dangle
    // after the frame.
    Handle<SceneObject> victim = engine.find("victim")->handle();
    journal.clear();
    host.runFrames(1);
    EXPECT_EQ(journal, (Journal{"victim:start", "victim:update", "killer:after-destroy-call",
                                "victim:late", "victim:disable", "victim:destroy"}));
    EXPECT_FALSE(victim);
    EXPECT_EQ(engine.find("victim"), nullptr);
}

// Notes the phases of the frame that live outside the behaviours' own hooks.
class Phases : public Behaviour, public PhysicsStep, public RenderStep {
  public:
    explicit Phases(std::vector<std::string>& journal) : journal_(journal) {}
    void Invoked() { journal_.push_back("invoke"); }
    void step(Ticks) override { journal_.push_back("physics"); }
    void render() override { journal_.push_back("render"); }
    // The text and the wait are taken by value because the coroutine keeps its own copies of them
    // while suspended, after the caller's temporaries are gone.
    Sequence note(std::string what, auto wait) {
        co_await wait;
        journal_.push_back(std::move(what));
    }
    const TypeInfo& typeInfo() const override {
        static const TypeInfo info =
            TypeBuilder<Phases>("Phases").op("Invoked", &Phases::Invoked).build();
        return info;
    }

  private:
    std::vector<std::string>& journal_;
};

TEST_F(HooksTest, OneFrameRunsItsPhasesInOrder) {
    Phases* phases = nullptr;
    addScene("A", [&](Scene& s) {
        s.createRoot("r").addComponent<Recorder>(journal, "r");
        phases = &s.createRoot("phases").addComponent<Phases>(journal);
    });
    addScene("B", [&](Scene& s) {
        s.createRoot("n").addComponent<Recorder>(journal, "n").recordUpdates = false;
    });
    engine.start();
    engine.setPhysicsStep(phases);
    engine.setRenderStep(phases);
    // Set after start, so the observer reports the loading of B and not that of A.
    engine.setSceneObserver([&](const Scene& s) { journal.push_back("scene:" + s.name()); });
    // Asked for in reverse order of their phases, so that only the frame puts them in order.
    engine.scenes().loadScene("B");
    // The destroy is carried out at the end of the frame, so r still gets its start, update and
    // late hooks first.
    engine.find("r")->destroy();
    phases->startSequence(phases->note("eof", WaitForEndOfFrame{}));
    // With zero delays the waits are due in this very frame, so the journal shows the order of the
    // phases and not that of the delays.
    phases->startSequence(phases->note("real", WaitForSecondsRealtime{0}));
    phases->startSequence(phases->note("game", WaitForSeconds{0}));
    phases->startSequence(phases->note("next", WaitForNextFrame{}));
    phases->invoke("Invoked", 0);
    engine.queueHostEvent([&] { journal.push_back("host"); });
    // Drops what start wrote, r's create and enable, so that the comparison begins with the frame
    // itself.
    journal.clear();
    host.runFrames(1);
    // The engine holds plain pointers to a behaviour of scene A, which scene B has just replaced,
    // so they are cleared before anything steps or renders again.
    engine.setPhysicsStep(nullptr);
    engine.setRenderStep(nullptr);
    // The end of the frame has an order too: end-of-frame waits run after render, then destroyed
    // objects go, and the new scene is built last.
    EXPECT_EQ(journal, (Journal{"host", "r:start", "physics", "r:update", "invoke", "next", "game",
                                "real", "r:late", "render", "eof", "r:disable", "r:destroy",
                                "scene:B", "n:create", "n:enable"}));
}

TEST_F(HooksTest, WhatHooksStartOnADyingObjectGoesWithIt) {
    struct Case {
        const char* name;
        std::function<void(Meddler&)> arm;
    };
    // forever never finishes by itself, so a running count of 0 afterwards means that the engine
    // ended it.
    const auto startForever = [](Meddler& m) { m.startSequence(m.forever()); };
    const std::vector<Case> cases = {
        {"a sequence started while it is disabled",
         [&](Meddler& m) { m.whenDisabled = startForever; }},
        {"a sequence started while it is destroyed",
         [&](Meddler& m) { m.whenDestroyed = startForever; }},
        {"a behaviour added while it is destroyed, starting a sequence",
         [&](Meddler& m) {
             // The inner lambdas refer to the test's locals. They run while the object dies, which
             // happens inside the loop below, where those locals still exist.
             m.whenDestroyed = [&](Meddler& dying) {
                 dying.object().addComponent<Meddler>(journal, "added", startForever);
             };
         }},
        {"a child added while it is destroyed, starting a sequence",
         [&](Meddler& m) {
             m.whenDestroyed = [&](Meddler& dying) {
                 dying.object().addChild("child").addComponent<Meddler>(journal, "child",
                                                                        startForever);
             };
         }},
    };
    addScene("A", [](Scene&) {});
    engine.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& obj = engine.scenes().activeScene()->createRoot("dying");
        c.arm(obj.addComponent<Meddler>(journal, "dying"));
        // The object lives through one full frame first, so its behaviour has been started and is
        // in the update list when it is destroyed.
        host.runFrames(1);
        obj.destroy();
        host.runFrames(1);
        // By the end of the frame that carries out the destroy, both counts must be 0, including
        // whatever the disable and destroy hooks added meanwhile.
        EXPECT_EQ(engine.sequences().runningCount(), 0u);
        EXPECT_EQ(engine.updateCount(), 0u);
        host.runFrames(2);  // nothing of it may run any more
    }
}

TEST_F(HooksTest, ObjectSwitchedBackOnByADisabledHookKeepsAllItsBehavioursOn) {
    addScene("A", [&](Scene& s) {
        auto& o = s.createRoot("o");
        // a is disabled first, and its hook switches the object back on before the walk has come
        // to b. The walk must then stop, or b would end up off on an active object.
        o.addComponent<Meddler>(journal, "a").whenDisabled = [](Meddler& m) {
            m.object().setActive(true);
        };
        o.addComponent<Recorder>(journal, "b");
    });
    engine.start();
    host.runFrames(1);
    journal.clear();
    root("o").setActive(false);
    host.runFrames(1);
    EXPECT_TRUE(root("o").activeInHierarchy());
    // b never went off; a, enabled again, now updates after it.
    EXPECT_EQ(journal,
              (Journal{"a:disable", "a:enable", "b:update", "a:update", "b:late", "a:late"}));
}

TEST_F(HooksTest, AppPauseReachesActiveEnabledBehaviours) {
    addScene("A", [&](Scene& s) {
        s.createRoot("on").addComponent<Recorder>(journal, "on").recordUpdates = false;
        auto& off = s.createRoot("off");
        off.setActive(false);
        // This recorder sits on an inactive object, so it must hear neither pause nor resume.
        off.addComponent<Recorder>(journal, "off");
    });
    engine.start();
    host.runFrames(1);
    journal.clear();
    host.background();
    EXPECT_TRUE(journal.empty());  // heard at the start of the next frame
    host.runFrames(1);
    host.foreground();
    host.runFrames(1);
    EXPECT_EQ(journal, (Journal{"on:pause", "on:resume"}));
}

TEST_F(HooksTest, FindByNameAndTagSeeActiveObjectsOnly) {
    addScene("A", [&](Scene& s) {
        auto& a = s.createRoot("a");
        a.setTag("Snow");
        auto& b = s.createRoot("b");
        b.setTag("Snow");
        b.setActive(false);
        a.addChild("inner").setTag("Snow");
    });
    engine.start();
    EXPECT_NE(engine.find("a"), nullptr);
    EXPECT_EQ(engine.find("b"), nullptr);
    // The flag asks for inactive objects as well: a and inner make 2 without it, and b makes 3
    // with it.
    EXPECT_EQ(engine.findAllWithTag("Snow", false).size(), 2u);
    EXPECT_EQ(engine.findAllWithTag("Snow", true).size(), 3u);
}

}  // namespace
}  // namespace bd::test
