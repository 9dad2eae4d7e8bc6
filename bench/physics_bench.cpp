// The cost of a physics step: our trigger world against Bullet's rigid-body world, for the
// comparison in docs/physics.md. Both hold a level's worth of static boxes; ours moves one
// bus through them (a frame of the engine, so the step and the frame around it), Bullet
// steps with none, one or fifty dynamic boxes falling on a ground.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Body.h"
#include "platform/physics/BoxCollider.h"

#if BUSDRIVE_HAS_BULLET
#include <btBulletDynamicsCommon.h>
#endif

namespace {

constexpr int kStaticBoxes = 400;

// Static boxes on a 20 by 20 grid 30 m apart, and one body driving along a street.
void BM_OurPhysicsFrame(benchmark::State& state) {
    bd::Engine engine;
    bd::Body* body = nullptr;
    engine.scenes().addToBuild("Boxes", [&](bd::Scene& s) {
        for (int i = 0; i < kStaticBoxes; ++i) {
            auto& o = s.createRoot("box" + std::to_string(i));
            o.setPosition({static_cast<float>(i % 20) * 30, 5, static_cast<float>(i / 20) * 30});
            o.addComponent<bd::BoxCollider>(bd::Vec3{}, bd::Vec3{20, 10, 20});
        }
        auto& bus = s.createRoot("bus");
        bus.setPosition({15, 1.5f, 0});
        body = &bus.addComponent<bd::Body>();
        bus.addComponent<bd::BoxCollider>(bd::Vec3{}, bd::Vec3{2.5f, 3, 12});
    });
    engine.start();
    bd::HeadlessHost host(engine, 60);
    body->velocity = {0, 0, 10};
    host.runFrames(2);
    for (auto _ : state) host.runFrames(1);
}
BENCHMARK(BM_OurPhysicsFrame)->Unit(benchmark::kMicrosecond);

#if BUSDRIVE_HAS_BULLET
// A Bullet world with the same static boxes (a ground under them) and `range(0)` dynamic
// boxes dropped on the ground.
void BM_BulletStep(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity({0, -9.81f, 0});
    // Static boxes are not measured again each step.
    world.setForceUpdateAllAabbs(false);
    btBoxShape blockShape({10, 5, 10});
    btBoxShape groundShape({400, 0.5f, 400});
    btBoxShape carShape({1.25f, 1.5f, 6});
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    const auto add = [&](btCollisionShape& shape, btVector3 at, float mass) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape.calculateLocalInertia(mass, inertia);
        motions.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
        bodies.push_back(std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(mass, motions.back().get(), &shape, inertia)));
        world.addRigidBody(bodies.back().get());
    };
    if (state.range(0) >= 0) {
        add(groundShape, {300, -0.5f, 300}, 0);
        for (int i = 0; i < kStaticBoxes; ++i)
            add(blockShape, {static_cast<float>(i % 20) * 30, 5, static_cast<float>(i / 20) * 30}, 0);
    }
    for (int i = 0; i < state.range(0); ++i)
        add(carShape, {15 + static_cast<float>(i % 10) * 30, 2, static_cast<float>(i / 10) * 30 + 15},
            12000);
    for (auto& b : bodies) {
        if (b->getMass() > 0) {
            b->setActivationState(DISABLE_DEACTIVATION);
            b->setLinearVelocity({0, 0, 10});
        }
    }
    for (int i = 0; i < 10; ++i) world.stepSimulation(1.0f / 60, 0);
    for (auto _ : state) world.stepSimulation(1.0f / 60, 0);
    for (auto& b : bodies) world.removeRigidBody(b.get());
}
// -1: an empty world; 0: the static boxes only; then 1 and 50 moving boxes among them.
BENCHMARK(BM_BulletStep)->Arg(-1)->Arg(0)->Arg(1)->Arg(50)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
