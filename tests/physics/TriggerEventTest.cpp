/*
 * Checks when trigger enter and exit events fire, who hears them and in what order. A test builds
 * a scene, runs frames with step, changes something between frames and compares the shared journal
 * with the exact lines expected; take() empties the journal, so a comparison covers only what came
 * since the last one. Moving or switching an object says nothing by itself: the next step finds
 * the overlaps, compares them with the pairs it remembers and sends the events. Several tests rest
 * on the order in which colliders are registered, so the order of the lines in a scene builder
 * matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/physics/PhysicsFixture.h"

namespace bd::test {
namespace {

using Journal = std::vector<std::string>;

// The test framework makes a new instance for each test, so every test here starts with its own
// engine and an empty journal. The TriggerRules tests loop over cases and build a PhysicsFixture
// inside the loop instead, to get the same fresh start for each case.
class TriggerEventTest : public ::testing::Test, public PhysicsFixture {};

TEST_F(TriggerEventTest, EnterAndExitReachBothObjectsWithTheOtherSidesCollider) {
    load([&](Scene& s) {
        addZone(journal, s.createRoot("zone"), {0, 0, 0});
        // The car spans x = 4.5 to 5.5 and the zone -1 to 1, so they start apart.
        addCar(journal, s.createRoot("car"), {5, 0, 0});
    });
    step();
    EXPECT_TRUE(take().empty());

    object("car").setPosition({0, 0, 0});
    step();
    EXPECT_EQ(take(), (Journal{"zone:enter:car", "car:enter:zone"}));
    // The journal holds only names; this checks that the very collider of the other side was
    // handed over. take() does not empty this list.
    EXPECT_EQ(component<TriggerRecorder>("zone").entered,
              (std::vector<Collider*>{&component<BoxCollider>("car")}));
    EXPECT_EQ(component<TriggerRecorder>("car").entered,
              (std::vector<Collider*>{&component<BoxCollider>("zone")}));

    step(5);  // staying inside says nothing more
    EXPECT_TRUE(take().empty());

    object("car").setPosition({5, 0, 0});
    step();
    EXPECT_EQ(take(), (Journal{"zone:exit:car", "car:exit:zone"}));
}

// A pair needs at least one trigger and at least one body, and either side may bring either of
// them. Two static triggers lack the body and two solid bodies lack the trigger, so both stay
// silent.
TEST(TriggerRules, APairFiresOnlyWithATriggerAndABody) {
    struct Case {
        const char* name;
        bool firstTrigger, firstBody, secondTrigger, secondBody;
        bool fires;
    };
    const Case cases[] = {
        {"static trigger, solid body", true, false, false, true, true},
        {"trigger body, static solid", true, true, false, false, true},
        {"static trigger, static solid", true, false, false, false, false},
        {"two static triggers", true, false, true, false, false},
        {"static trigger, trigger body", true, false, true, true, true},
        {"two trigger bodies", true, true, true, true, true},
        {"two solid bodies", false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture f;
        f.load([&](Scene& s) {
            auto& first = s.createRoot("first");
            if (c.firstBody) first.addComponent<Body>();
            first.addComponent<BoxCollider>(Vec3{}, Vec3{2, 2, 2}).isTrigger = c.firstTrigger;
            first.addComponent<TriggerRecorder>(f.journal, "first");
            auto& second = s.createRoot("second");
            second.setPosition({5, 0, 0});
            if (c.secondBody) second.addComponent<Body>();
            second.addComponent<SphereCollider>().isTrigger = c.secondTrigger;
            second.addComponent<TriggerRecorder>(f.journal, "second");
        });
        f.step();
        // The sphere's centre now lies inside the box, which reaches to x = 1, so the two overlap
        // whatever the sphere's radius.
        f.object("second").setPosition({0.5f, 0, 0});
        f.step();
        const Journal enters{"first:enter:second", "second:enter:first"};
        // A silent case must leave the journal empty here and again after the move away: a pair
        // that never entered has no exit to send.
        EXPECT_EQ(f.take(), c.fires ? enters : Journal{});
        f.object("second").setPosition({5, 0, 0});
        f.step();
        const Journal exits{"first:exit:second", "second:exit:first"};
        EXPECT_EQ(f.take(), c.fires ? exits : Journal{});
    }
}

// The car sits on a child of "holder", starting inside the zone.
TEST(TriggerRules, LeavingByDeactivationDisablingOrDestructionSendsNoExit) {
    using Action = std::function<void(PhysicsFixture&)>;
    struct Case {
        const char* name;
        Action leave;
        Action comeBack;  // empty when there is no coming back
    };
    // These helpers build an action to be run later. They capture by value because their
    // parameters are gone by the time the action is called.
    const auto active = [](const char* name, bool on) {
        return [=](PhysicsFixture& f) { f.object(name).setActive(on); };
    };
    const auto collider = [](const char* name, bool on) {
        return [=](PhysicsFixture& f) { f.component<BoxCollider>(name).setEnabled(on); };
    };
    const auto destroy = [](const char* name) {
        return [=](PhysicsFixture& f) { f.object(name).destroy(); };
    };
    // Switching the object, its parent or only the collider must come to the same thing, on either
    // side of the pair. Destruction has no way back, so its second action is left empty.
    const Case cases[] = {
        {"car deactivated", active("car", false), active("car", true)},
        {"car's parent deactivated", active("holder", false), active("holder", true)},
        {"zone deactivated", active("zone", false), active("zone", true)},
        {"car's collider switched off", collider("car", false), collider("car", true)},
        {"zone's collider switched off", collider("zone", false), collider("zone", true)},
        {"car destroyed", destroy("car"), {}},
        {"car's parent destroyed", destroy("holder"), {}},
        {"zone destroyed", destroy("zone"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsFixture f;
        f.load([&](Scene& s) {
            addZone(f.journal, s.createRoot("zone"), {0, 0, 0});
            addCar(f.journal, s.createRoot("holder").addChild("car"), {0, 0, 0});
        });
        f.step();
        // Volumes that overlap from the start count as entered at the first step. Without this
        // pair the rest of the case would prove nothing.
        ASSERT_EQ(f.take(), (Journal{"zone:enter:car", "car:enter:zone"}));

        c.leave(f);
        // A destroyed object goes only at the end of a frame, so more than one frame is run to let
        // a later step find it missing.
        f.step(3);
        EXPECT_TRUE(f.take().empty());
        // The pair must be forgotten as well as silent. If it were kept, the return below would
        // look like staying inside and send no enter.
        EXPECT_EQ(f.world().triggerPairCount(), 0u);
        if (!c.comeBack) {
            // Whichever object was destroyed, one collider of the two is left; destroying the
            // holder takes the car below it along.
            EXPECT_EQ(f.world().colliderCount(), 1u);
            continue;
        }
        c.comeBack(f);
        EXPECT_TRUE(f.take().empty()) << "not before the next step";
        f.step();
        EXPECT_EQ(f.take(), (Journal{"zone:enter:car", "car:enter:zone"}));
    }
}

// Laid out along one axis, the zones have the same extent on the other two. A search that told
// volumes apart by a single fixed axis would gain nothing in some of these layouts, but must still
// report the right pairs.
TEST(TriggerRules, PairsAreFoundWhicheverAxisTheSceneIsLaidOutAlong) {
    const Vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const Vec3 axis : axes) {
        SCOPED_TRACE(testing::Message() << axis.x << "," << axis.y << "," << axis.z);
        PhysicsFixture f;
        f.load([&](Scene& s) {
            for (int i = 0; i < 5; ++i) {
                addZone(f.journal, s.createRoot("zone" + std::to_string(i)), axis * (10.0f * i));
            }
            // Zone 3 spans 29 to 31 along the axis and the car 29.8 to 30.8, so it is inside that
            // one zone only.
            addCar(f.journal, s.createRoot("car"), axis * 30.0f + Vec3{0.3f, 0.3f, 0.3f});
        });
        f.step();
        EXPECT_EQ(f.take(), (Journal{"zone3:enter:car", "car:enter:zone3"}));
        // The car now spans 10.3 to 11.3 and zone 1 spans 9 to 11. One step takes it out of one
        // zone and into another, with the exit told first.
        f.object("car").setPosition(axis * 10.8f);
        f.step();
        EXPECT_EQ(f.take(), (Journal{"zone3:exit:car", "car:exit:zone3", "zone1:enter:car",
                                     "car:enter:zone1"}));
    }
}

// Volumes close together are filed in one flat grid; spread over kilometres both ways they
// are filed cell by cell instead. Either way the same pairs fire.
TEST(TriggerRules, PairsAreFoundHoweverFarApartTheVolumesLie) {
    for (const float spacing : {10.0f, 3000.0f}) {
        SCOPED_TRACE(spacing);
        PhysicsFixture f;
        // Zones lie on the diagonal of the xz plane, so the scene spreads in both directions: 40
        // units each way at the small spacing, 12000 at the large one.
        const auto at = [&](int i) { return Vec3{spacing * i, 0, spacing * i}; };
        f.load([&](Scene& s) {
            for (int i = 0; i < 5; ++i) addZone(f.journal, s.createRoot("zone" + std::to_string(i)), at(i));
            addCar(f.journal, s.createRoot("car"), at(3) + Vec3{0.3f, 0.3f, 0.3f});
        });
        f.step();
        EXPECT_EQ(f.take(), (Journal{"zone3:enter:car", "car:enter:zone3"}));
        f.object("car").setPosition(at(1) - Vec3{0.4f, 0, 0.4f});
        f.step();
        EXPECT_EQ(f.take(), (Journal{"zone3:exit:car", "car:exit:zone3", "zone1:enter:car",
                                     "car:enter:zone1"}));
        // Half a spacing beyond the last zone along x: with spacing 10 the car is at x = 45 while
        // zone 4 ends at 41. Only the exit from zone 1 is left to tell.
        f.object("car").setPosition(at(4) + Vec3{spacing / 2, 0, 0});
        f.step();
        EXPECT_EQ(f.take(), (Journal{"zone1:exit:car", "car:exit:zone1"}));
    }
}

// The volumes overlap at both steps, so comparing overlaps alone would show no change. Switching
// the collider off drops the pair at once, and the next step enters it anew, with no exit in
// between.
TEST_F(TriggerEventTest, SwitchingAColliderOffAndOnWithinOneFrameEntersAgain) {
    load([&](Scene& s) {
        addZone(journal, s.createRoot("zone"), {0, 0, 0});
        addCar(journal, s.createRoot("car"), {0, 0, 0});
    });
    step();
    take();
    component<BoxCollider>("zone").setEnabled(false);
    component<BoxCollider>("zone").setEnabled(true);
    step();
    EXPECT_EQ(take(), (Journal{"zone:enter:car", "car:enter:zone"}));
}

// Moves its object once, from its every-frame hook, and notes every frame it runs.
class Teleporter : public Behaviour {
  public:
    Teleporter(Journal& journal, Vec3 target) : journal_(journal), target_(target) {}
    // Runs after the physics step of the same frame, so its note comes behind any trigger events
    // of that frame, and a move made here is first seen by the next frame's step.
    void onUpdate() override {
        journal_.push_back(object().name() + ":update");
        if (armed_) object().setPosition(target_);
        // Disarmed after one move, so that a test can place the object elsewhere later without
        // having it pulled back to the target.
        armed_ = false;
    }

  private:
    Journal& journal_;
    Vec3 target_;
    bool armed_ = true;
};

TEST_F(TriggerEventTest, AMovedObjectEntersOnTheNextStepNotBefore) {
    load([&](Scene& s) {
        addZone(journal, s.createRoot("zone"), {0, 0, 0});
        addCar(journal, s.createRoot("car"), {5, 0, 0}).addComponent<Teleporter>(journal, Vec3{});
    });
    step();  // moved by its every-frame hook, after this frame's step
    EXPECT_EQ(take(), (Journal{"car:update"}));
    step();
    EXPECT_EQ(take(), (Journal{"zone:enter:car", "car:enter:zone", "car:update"}));

    object("car").setPosition({5, 0, 0});
    // Setting a position sends nothing by itself; the exit waits for the step.
    EXPECT_TRUE(take().empty());
    step();
    EXPECT_EQ(take(), (Journal{"zone:exit:car", "car:exit:zone", "car:update"}));
}

// Two rules in one scene: a disabled recorder is still called, and the object that holds the body
// hears the events of the colliders below it, after the collider's own object.
TEST_F(TriggerEventTest, DisabledBehavioursHearAndABodysObjectHearsForItsChildColliders) {
    load([&](Scene& s) {
        addZone(journal, s.createRoot("zone"), {0, 0, 0})
            .getComponent<TriggerRecorder>()
            ->setEnabled(false);
        auto& bus = s.createRoot("bus");
        bus.setPosition({5, 0, 0});
        bus.addComponent<Body>();
        bus.addComponent<TriggerRecorder>(journal, "bus");
        auto& shell = bus.addChild("shell");
        shell.addComponent<BoxCollider>();
        shell.addComponent<TriggerRecorder>(journal, "shell");
        // Overlaps the shell, but colliders of one body never meet.
        auto& sensor = bus.addChild("sensor");
        // Sits at the same point as the shell and is a trigger, so without the rule for a shared
        // body the first step would report the two to each other.
        sensor.addComponent<SphereCollider>().isTrigger = true;
        sensor.addComponent<TriggerRecorder>(journal, "sensor");
    });
    step();
    EXPECT_TRUE(take().empty());

    object("bus").setPosition({0, 0, 0});
    step();
    // The bus has no collider of its own and hears twice, once for each child. The zone is given
    // the child's collider, not the bus.
    EXPECT_EQ(take(), (Journal{"zone:enter:shell", "shell:enter:zone", "bus:enter:zone",
                               "zone:enter:sensor", "sensor:enter:zone", "bus:enter:zone"}));
}

// Which body a collider belongs to is kept between steps: a body that comes or goes while
// the game runs must still be seen by the colliders below it.
TEST_F(TriggerEventTest, ABodyAddedOrDestroyedDuringPlayIsSeenByTheCollidersBelowIt) {
    load([&](Scene& s) {
        addZone(journal, s.createRoot("zone"), {0, 0, 0});
        auto& crate = s.createRoot("crate");
        crate.addChild("box").addComponent<BoxCollider>();
    });
    step();
    EXPECT_TRUE(take().empty());  // no body: a fixed box never meets a fixed volume

    // Lies beside the box and not above it. A collider takes its body from its own object or one
    // of its parents.
    SceneObject& carrier = object("crate").addChild("carrier");
    carrier.addComponent<Body>();  // a body on a sibling carries nothing
    step();
    EXPECT_TRUE(take().empty());
    // The box has not moved or changed; a body above it is enough to make the standing overlap
    // count at the next step.
    object("crate").addComponent<Body>();
    step();
    // Only the zone has a recorder here, so the other side leaves no line.
    EXPECT_EQ(take(), (Journal{"zone:enter:box"}));
    object("box").setPosition({5, 0, 0});
    step();
    EXPECT_EQ(take(), (Journal{"zone:exit:box"}));
}

TEST_F(TriggerEventTest, AHookThatSwitchesItsObjectOffSilencesTheBehavioursAfterIt) {
    load([&](Scene& s) {
        auto& zone = s.createRoot("zone");
        zone.addComponent<BoxCollider>(Vec3{}, Vec3{2, 2, 2}).isTrigger = true;
        // Finds the zone by name when it runs, since the builder's local variables are gone by
        // then.
        zone.addComponent<TriggerRecorder>(journal, "first").afterEnter = [&](Collider&) {
            object("zone").setActive(false);
        };
        zone.addComponent<TriggerRecorder>(journal, "second");
        addCar(journal, s.createRoot("car"), {5, 0, 0});
    });
    step();
    object("car").setPosition({0, 0, 0});
    step();
    // The event had begun, so the car's side still hears it.
    EXPECT_EQ(take(), (Journal{"first:enter:car", "car:enter:zone"}));
    // The pair was dropped when the zone went off, so moving the car away brings no exit.
    object("car").setPosition({5, 0, 0});
    step();
    EXPECT_TRUE(take().empty());
}

TEST_F(TriggerEventTest, EventsComeAfterTheWholeStepInRegistrationOrder) {
    Vec3 otherCarSeenAt;
    load([&](Scene& s) {
        // Registered first but lying right of "early" along x, so that neither the sweep's
        // order nor the positions can stand in for the registration order.
        addZone(journal, s.createRoot("late"), {3, 0, 0})
            .getComponent<TriggerRecorder>()
            ->afterEnter = [&](Collider&) {
            // Keeps the position seen at the first event only; the zero vector stands for "not
            // seen yet", which works because the car is at x = 3 by then.
            if (otherCarSeenAt == Vec3{}) otherCarSeenAt = object("carTwo").position();
        };
        addCar(journal, s.createRoot("carOne"), {0, 0, 0}).getComponent<Body>()->velocity = {180, 0,
                                                                                             0};
        addCar(journal, s.createRoot("carTwo"), {6, 0, 0}).getComponent<Body>()->velocity = {-180,
                                                                                             0, 0};
        // Spans x = 1 to 5, so it begins left of "late", which spans 2 to 4. Both cars start
        // outside it, with their near faces at 0.5 and 5.5.
        addZone(journal, s.createRoot("early"), {3, 0, 0}, {4, 2, 2});
    });
    step();  // 1/60 s at 180 units a second: both cars arrive at x = 3
    // Pairs are ordered by their earlier registered collider and then by the other one, and within
    // a pair the earlier registered side hears first. That is why the cars come before "early" but
    // after "late".
    EXPECT_EQ(take(), (Journal{"late:enter:carOne", "carOne:enter:late", "late:enter:carTwo",
                               "carTwo:enter:late", "carOne:enter:early", "early:enter:carOne",
                               "carTwo:enter:early", "early:enter:carTwo"}));
    EXPECT_NEAR(otherCarSeenAt.x, 3.0f, 1e-4f) << "every body moves before any event";
}

// The zone being entered is registered before the one being left. By registration order alone the
// enter would come first, so this shows that the exits of a step go out ahead of its enters.
TEST_F(TriggerEventTest, AnObjectMovingFromOneVolumeStraightIntoTheNextLeavesBeforeItEnters) {
    load([&](Scene& s) {
        addZone(journal, s.createRoot("second"), {10, 0, 0});
        addZone(journal, s.createRoot("first"), {0, 0, 0});
        addCar(journal, s.createRoot("car"), {0, 0, 0});
    });
    step();
    take();
    object("car").setPosition({10, 0, 0});
    step();
    EXPECT_EQ(take(), (Journal{"first:exit:car", "car:exit:first", "second:enter:car",
                               "car:enter:second"}));
}

TEST_F(TriggerEventTest, AMarkerSwitchedOffByItsFirstEnterDoesNotFireForTheBodysOtherCollider) {
    load([&](Scene& s) {
        addZone(journal, s.createRoot("marker"), {0, 0, 0});
        auto& bus = s.createRoot("bus");
        bus.setPosition({5, 0, 0});
        bus.addComponent<Body>();
        // Acts like a pick-up: the first touch switches the marker off while the pair with the
        // bus's second collider is still waiting for its event.
        bus.addComponent<TriggerRecorder>(journal, "bus").afterEnter = [](Collider& marker) {
            marker.setEnabled(false);
            marker.object().setActive(false);
        };
        // At the origin the two boxes span x = -0.1 to 0.9 and -0.9 to 0.1. Both lie inside the
        // marker, so one step finds two pairs.
        bus.addChild("front").addComponent<BoxCollider>(Vec3{0.4f, 0, 0}, Vec3{1, 1, 1});
        bus.addChild("back").addComponent<BoxCollider>(Vec3{-0.4f, 0, 0}, Vec3{1, 1, 1});
    });
    step();
    object("bus").setPosition({0, 0, 0});
    step();
    // The second pair was found in the same step but must be checked again before its event goes
    // out, or the marker would fire twice.
    EXPECT_EQ(take(), (Journal{"marker:enter:front", "bus:enter:marker"}));
    step(3);
    EXPECT_TRUE(take().empty());
}

// A body at rest must not be taken for one that has left, nor be passed over when a volume appears
// around it.
TEST_F(TriggerEventTest, ASleepingBodyKeepsItsVolumesAndStillEntersNewOnes) {
    load([&](Scene& s) {
        addZone(journal, s.createRoot("zone"), {0, 0, 0});
        // Registered but switched off, and lying over the car, so that it can appear later without
        // anything having to move.
        addZone(journal, s.createRoot("later"), {0, 0, 0}).setActive(false);
        addCar(journal, s.createRoot("car"), {0, 0, 0});
    });
    step();
    take();
    component<Body>("car").sleep();
    step(10);
    EXPECT_TRUE(take().empty());
    object("later").setActive(true);
    step();
    EXPECT_EQ(take(), (Journal{"later:enter:car", "car:enter:later"}));
}

TEST_F(TriggerEventTest, NothingMovesOrFiresWhileTimeStandsStill) {
    load([&](Scene& s) {
        addZone(journal, s.createRoot("zone"), {0, 0, 0});
        addCar(journal, s.createRoot("car"), {3, 0, 0}).getComponent<Body>()->velocity = {-60, 0,
                                                                                          0};
    });
    // Stopped before the first step, so none of the 30 frames may move the car. Its velocity has
    // to outlast the pause for the last check to hold.
    engine.clock().setTimeScale(0);
    step(30);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(object("car").position(), (Vec3{3, 0, 0}));
    engine.clock().setTimeScale(1);
    // After one frame the car's near face is at 1.5, still outside; after two it is at 0.5.
    step(2);  // 1 unit a frame: inside once x - 0.5 <= 1
    EXPECT_EQ(take(), (Journal{"zone:enter:car", "car:enter:zone"}));
}

TEST_F(TriggerEventTest, ADestroyedPartnerLeavesNoDanglingPair) {
    load([&](Scene& s) {
        addZone(journal, s.createRoot("zone"), {0, 0, 0});
        addCar(journal, s.createRoot("car"), {0, 0, 0});
        addCar(journal, s.createRoot("other"), {0, 0, 0});
    });
    step();
    take();
    // Both cars pair with the zone. They also overlap each other, but two solid colliders make no
    // pair.
    EXPECT_EQ(world().triggerPairCount(), 2u);
    object("car").destroy();
    step();  // the car is gone at the end of the first frame
    EXPECT_EQ(world().triggerPairCount(), 1u);
    // The remaining pair must still work once its neighbour is gone: the exit names only the car
    // that is left, and the destroyed one is not heard of again.
    object("other").setPosition({5, 0, 0});
    step();
    EXPECT_EQ(take(), (Journal{"zone:exit:other", "other:exit:zone"}));
}

}  // namespace
}  // namespace bd::test
