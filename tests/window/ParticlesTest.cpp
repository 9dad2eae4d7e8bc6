// Particles as the renderer gets them: made from the effect's numbers and the game time.
#include "platform/window/Particles.h"

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Camera.h"
#include "platform/media/ParticleEffect.h"

namespace bd::gl {
namespace {

class ParticlesTest : public ::testing::Test {
  protected:
    void start(ParticleEffect::Look look, Vec3 at) {
        engine.scenes().addToBuild("Test", [&](Scene& s) {
            eye = &s.createRoot("Eye");
            eye->addComponent<Camera>();
            SceneObject& o = s.createRoot("Effect");
            o.setLocalPosition(at);
            effect = &o.addComponent<ParticleEffect>();
            effect->setLook(look);
        });
        engine.start();
    }
    std::size_t drawn() {
        RenderFrame f = gatherFrame(engine, screenCamera(engine), 16.0f / 9);
        return f.instanceCount();
    }
    Engine engine;
    HeadlessHost host{engine, 60};
    SceneObject* eye = nullptr;
    ParticleEffect* effect = nullptr;
};

TEST_F(ParticlesTest, OnlyAPlayingEffectIsDrawn) {
    start(ParticleEffect::Look::Sparkle, {0, 0, 10});
    EXPECT_EQ(drawn(), 0u);
    effect->play();
    EXPECT_EQ(drawn(), static_cast<std::size_t>(effect->count));
    effect->count = 1 << 20;  // held to the most that are drawn
    EXPECT_LE(drawn(), static_cast<std::size_t>(kMostParticles));
    effect->count = -5;
    EXPECT_EQ(drawn(), 0u);
    effect->count = 60;
    effect->stop();
    EXPECT_EQ(drawn(), 0u);
}

// A particle's place is a function of game time: the same at the same time, moving as
// time passes, and within the reach of its area, speed and lifetime.
TEST_F(ParticlesTest, ParticlesMoveWithGameTimeAndStayInReach) {
    start(ParticleEffect::Look::Sparkle, {0, 0, 10});
    const ParticleEffect& e = *effect;
    const Vec3 centre{0, 0, 10};
    int moved = 0;
    for (int i = 0; i < 50; ++i) {
        const Vec3 a = particlePosition(e, centre, i, 3.0);
        EXPECT_EQ(a, particlePosition(e, centre, i, 3.0));
        if (!(a == particlePosition(e, centre, i, 3.02))) ++moved;
        const float reach = 0.5f * e.area.length() + (e.velocity.length() + 2 * e.spread * 1.8f) * e.lifetime;
        EXPECT_LE(Vec3::distance(a, centre), reach) << i;
    }
    EXPECT_EQ(moved, 50);
    // Different particles start in different places.
    EXPECT_FALSE(particlePosition(e, centre, 0, 3.0) == particlePosition(e, centre, 1, 3.0));
}

// Rain falls around the camera wherever it goes, and stands still while the game is
// paused.
TEST_F(ParticlesTest, WeatherFollowsTheCameraAndStopsWithTheGame) {
    start(ParticleEffect::Look::Rain, {0, 20, 0});
    effect->play();
    eye->setLocalPosition({500, 0, 500});
    eye->setLocalRotation(Quat::euler(0, 90, 0));  // looking along +X
    host.runFrames(1);
    RenderFrame f = gatherFrame(engine, screenCamera(engine), 16.0f / 9);
    ASSERT_GT(f.instanceCount(), 100u);
    const Instance& first = f.batches.back().instances.front();
    const Vec3 at = first.model.transformPoint({0, 0, 0});
    // Around the camera, mostly ahead of it.
    EXPECT_LT(std::abs(at.x - 515), 30);
    EXPECT_LT(std::abs(at.z - 500), 30);

    engine.clock().setTimeScale(0);
    host.runFrames(10);
    const RenderFrame still = gatherFrame(engine, screenCamera(engine), 16.0f / 9);
    ASSERT_EQ(still.instanceCount(), f.instanceCount());
    EXPECT_EQ(still.batches.back().instances.front().model.m, first.model.m);
}

}  // namespace
}  // namespace bd::gl
