/*
 * Runs small scene components one at a time and checks what they do to their objects over frames,
 * seconds and repeated enabling. Each test gives SmallRun a function that builds its single scene
 * and hands back pointers through captured references. The test then changes input, time scale or
 * active flags, or lets time pass, and reads rotations, enabled states and logged warnings. The
 * pointers are valid once SmallRun is constructed and only while it lives.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Scripts/Animation.h"
#include "Scripts/CameraRotation.h"
#include "Scripts/StopAnimation.h"
#include "Scripts/TavixControl.h"
#include "Scripts/WhheelMovement.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/media/AnimationController.h"
#include "tests/game/GameFixture.h"

namespace bd::test {
namespace {

// A run whose one scene is whatever the test builds.
class SmallRun : public GameRun {
  public:
    // The scene has to be registered before start(), which builds it: tests use the builder's
    // pointers as soon as this returns.
    explicit SmallRun(std::function<void(Scene&)> builder) {
        engine.scenes().addToBuild("Test", std::move(builder));
        engine.start();
    }
    int warningsContaining(const std::string& part) const {
        int n = 0;
        for (const auto& line : logLines->lines())
            n += line.level == LogLevel::Warning && line.text.find(part) != std::string::npos;
        return n;
    }
};

// How far two rotations are apart, in degrees.
float degreesBetween(Quat a, Quat b) {
    // For unit quaternions the dot product is the cosine of half the angle between them. Since q
    // and -q are the same rotation, the absolute value is needed: without it 350 degrees against
    // none would give 350 instead of 10.
    const float dot = std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // Rounding can push the dot product just above 1, where acos would return NaN.
    return 2.0f * std::acos(std::min(dot, 1.0f)) * 180.0f / 3.14159265f;
}

TEST(CameraRotation, DragsTurnTheObjectAndAnEndedDragKeepsItTurningSlowly) {
    struct Frame {
        bool held;
        float axis;
        float yawAfter;  // degrees, accumulated
        int direction;
    };
    struct Case {
        const char* what;
        std::vector<Frame> frames;
    };
    // A held frame turns by the distance between the stored difference and the axis, then stores
    // the axis negated: axis 2 twice gives 2 and then 4 degrees. After release, a stored
    // difference keeps the object turning 0.1 degrees a frame in the last direction.
    const Case cases[] = {
        {"a press only clears the difference",
         {{true, 3, 0, 1}, {false, 0, 0, 1}, {false, 0, 0, 1}}},
        {"held still with nothing stored turns nothing",
         {{true, 0, 0, 1}, {true, 0, 0, 1}, {true, 0, 0, 1}, {false, 0, 0, 1}}},
        {"a drag right against the negated axis, then idle turning",
         {{true, 0, 0, 1},
          {true, 2, 2, 1},      // |0 - 2|
          {true, 2, 6, 1},      // |-2 - 2|
          {false, 0, 6.1f, 1},  // idle
          {false, 0, 6.2f, 1},
          {true, 0, 6.2f, 1},  // a press stops it
          {false, 0, 6.2f, 1}}},
        {"a drag left turns back and idles the other way",
         {{true, 0, 0, 1}, {true, -1, -1, -1}, {false, 0, -1.1f, -1}, {false, 0, -1.2f, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CameraRotation* rotation = nullptr;
        SmallRun run(
            [&](Scene& s) { rotation = &s.createRoot("Stage").addComponent<CameraRotation>(); });
        run.host.runFrames(1);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const Frame& f = c.frames[i];
            run.engine.input().setPointer(f.held);
            run.engine.input().setHorizontalAxis(f.axis);
            run.host.runFrames(1);
            EXPECT_NEAR(rotation->object().rotation().yaw(), f.yawAfter, 1e-3) << "frame " << i;
            EXPECT_EQ(rotation->typeInfo().findField("i_direction")->get(*rotation),
                      std::to_string(f.direction))
                << "frame " << i;
        }
    }
}

TEST(WhheelMovement, SpinsEachTyreInGameTimeAndNotAtTimeScaleZero) {
    WhheelMovement* wheels = nullptr;
    SmallRun run([&](Scene& s) {
        SceneObject& bus = s.createRoot("Bus");
        wheels = &bus.addComponent<WhheelMovement>();
        // Tyre3 stays null: that must bring one warning over 60 frames and not keep Tyre4 from
        // spinning.
        wheels->Tyre1 = &bus.addChild("T1");
        wheels->Tyre2 = &bus.addChild("T2");
        wheels->Tyre4 = &bus.addChild("T4");
    });
    run.host.runFrames(60);
    const Quat oneSecond = Quat::axisAngle({1, 0, 0}, 350);
    for (SceneObject* tyre : {wheels->Tyre1, wheels->Tyre2, wheels->Tyre4})
        EXPECT_LT(degreesBetween(tyre->localRotation(), oneSecond), 0.01f) << tyre->name();
    EXPECT_EQ(run.warningsContaining("WhheelMovement: 'Tyre3' is not set"), 1);

    run.engine.clock().setTimeScale(0);
    run.host.runFrames(60);
    // Another second of turning would reach 700 degrees, 10 away from 350, and fail the 0.01
    // limit.
    EXPECT_LT(degreesBetween(wheels->Tyre1->localRotation(), oneSecond), 0.01f);
}

// StopAnimation (the animation of `content`, 7 s) and NewZelboScript (its own, 1 s).
struct TimedStop {
    const char* what;
    double delay;
    std::function<void(SceneObject& holder, AnimationController& target)> attach;
};

TEST(TimedAnimationStop, PlaysForItsDelayAfterEachEnablingAndAnEarlierStopStillEndsIt) {
    const TimedStop cases[] = {
        {"StopAnimation", 7,
         [](SceneObject& holder, AnimationController& target) {
             holder.addComponent<StopAnimation>().content = &target.object();
         }},
        {"NewZelboScript", 1,
         [](SceneObject& holder, AnimationController&) { holder.addComponent<NewZelboScript>(); }},
    };
    for (const TimedStop& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* holder = nullptr;
        AnimationController* animation = nullptr;
        SmallRun run([&](Scene& s) {
            holder = &s.createRoot("Holder");
            // NewZelboScript drives its own object's controller.
            animation = &holder->addComponent<AnimationController>("Idle");
            // With the controller off and the holder hidden before the component is attached, the
            // timing starts only when the test shows the holder.
            animation->setEnabled(false);
            holder->setActive(false);
            c.attach(*holder, *animation);
        });
        run.host.runFrames(1);
        holder->setActive(true);
        EXPECT_TRUE(animation->isEnabled());
        run.host.runSeconds(c.delay - 0.1);
        EXPECT_TRUE(animation->isEnabled());
        run.host.runSeconds(0.2);
        EXPECT_FALSE(animation->isEnabled());

        // Enabled again half way through: the first stop still comes at its time.
        holder->setActive(false);
        holder->setActive(true);
        run.host.runSeconds(c.delay / 2);
        holder->setActive(false);
        holder->setActive(true);
        // In the 7 s case this is 7.1 s after the first enabling but 3.6 s after the second, whose
        // own stop is due at 10.5 s. Hiding the holder therefore did not cancel the earlier stop.
        run.host.runSeconds(c.delay / 2 + 0.1);
        EXPECT_FALSE(animation->isEnabled());
    }
}

TEST(StopAnimation, AContentWithoutAnAnimationControllerIsWarnedAboutOnce) {
    SceneObject* holder = nullptr;
    SmallRun run([&](Scene& s) {
        holder = &s.createRoot("Holder");
        holder->addComponent<StopAnimation>().content = &s.createRoot("Plain");
    });
    // 8 s runs past the 7 s stop, so enabling and stopping have both had their chance to warn.
    run.host.runSeconds(8);
    holder->setActive(false);
    holder->setActive(true);
    run.host.runSeconds(8);
    EXPECT_EQ(run.warningsContaining("StopAnimation: 'content's animation controller' is not set"),
              1);
}

// A hidden object "Tavix" with `children` hidden children and a TavixControl.
std::function<void(Scene&)> tavixWith(int children, SceneObject*& root) {
    return [children, &root](Scene& s) {
        root = &s.createRoot("Tavix");
        root->setActive(false);
        for (int i = 0; i < children; ++i) root->addChild("c" + std::to_string(i)).setActive(false);
        root->addComponent<TavixControl>();
    };
}

TEST(TavixControl, RevealsTheFirstFourChildrenOnEachEnablingAndNeverHidesThem) {
    SceneObject* root = nullptr;
    SmallRun run(tavixWith(5, root));
    run.host.runFrames(1);
    root->setActive(true);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(root->child(i)->activeSelf()) << i;
    EXPECT_FALSE(root->child(4)->activeSelf());

    root->child(1)->setActive(false);
    // Disabling the component neither hides child 0 nor brings back child 1; only the next
    // enabling does.
    root->getComponent<TavixControl>()->setEnabled(false);
    EXPECT_FALSE(root->child(1)->activeSelf());
    EXPECT_TRUE(root->child(0)->activeSelf());
    root->getComponent<TavixControl>()->setEnabled(true);
    EXPECT_TRUE(root->child(1)->activeSelf());
}

TEST(TavixControl, AnObjectWithFewerChildrenRevealsThoseItHasAndWarnsOnce) {
    SceneObject* root = nullptr;
    SmallRun run(tavixWith(2, root));
    // No frame is run: children are revealed within setActive itself. Two enablings still give one
    // warning, naming index 2, the first child missing.
    root->setActive(true);
    root->setActive(false);
    root->setActive(true);
    EXPECT_TRUE(root->child(0)->activeSelf());
    EXPECT_TRUE(root->child(1)->activeSelf());
    EXPECT_EQ(run.warningsContaining("TavixControl: 'Tavix' has no child 2 (it has 2)"), 1);
}

}  // namespace
}  // namespace bd::test
