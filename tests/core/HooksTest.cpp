#include <gtest/gtest.h>

#include "tests/core/CoreFixture.h"

namespace bd::test {
namespace {

using Journal = std::vector<std::string>;

class HooksTest : public ::testing::Test, public CoreFixture {};

TEST_F(HooksTest, SceneLoadCreatesAndEnablesEveryObjectBeforeAnyStart) {
    addScene("A", [&](Scene& s) {
        s.createRoot("one").addComponent<Recorder>(journal, "one");
        auto& two = s.createRoot("two");
        two.addComponent<Recorder>(journal, "two");
        two.addChild("child").addComponent<Recorder>(journal, "child");
    });
    engine.start();
    EXPECT_EQ(journal, (Journal{"one:create", "one:enable", "two:create", "two:enable",
                                "child:create", "child:enable"}));
    journal.clear();
    host.runFrames(2);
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

    SceneObject* panel = engine.scenes().activeScene()->roots()[0].get();
    panel->setActive(true);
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
    rec->setEnabled(false);
    host.runFrames(1);
    EXPECT_EQ(journal, (Journal{"r:create", "r:enable", "r:disable"}));
    journal.clear();
    rec->setEnabled(true);
    host.runFrames(1);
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

TEST_F(HooksTest, DestroyHappensAtTheEndOfTheFrameWithDisableThenDestroy) {
    class Killer : public Behaviour {
      public:
        SceneObject* victim = nullptr;
        std::vector<std::string>* journal = nullptr;
        void onUpdate() override {
            if (!victim) return;
            victim->destroy();
            journal->push_back(std::string("killer:after-destroy-call"));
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
    Handle<SceneObject> victim = engine.find("victim")->handle();
    journal.clear();
    host.runFrames(1);
    EXPECT_EQ(journal, (Journal{"victim:start", "victim:update", "killer:after-destroy-call",
                                "victim:late", "victim:disable", "victim:destroy"}));
    EXPECT_FALSE(victim);
    EXPECT_EQ(engine.find("victim"), nullptr);
}

TEST_F(HooksTest, AppPauseReachesActiveEnabledBehaviours) {
    addScene("A", [&](Scene& s) {
        s.createRoot("on").addComponent<Recorder>(journal, "on").recordUpdates = false;
        auto& off = s.createRoot("off");
        off.setActive(false);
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
    EXPECT_EQ(engine.findAllWithTag("Snow", false).size(), 2u);
    EXPECT_EQ(engine.findAllWithTag("Snow", true).size(), 3u);
}

}  // namespace
}  // namespace bd::test
