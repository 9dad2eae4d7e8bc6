#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Scripts/GameManager.h"
#include "Scripts/SavedKeys.h"
#include "content/LevelTables.h"
#include "platform/core/Engine.h"
#include "platform/kits/TrafficKit.h"
#include "platform/kits/VehicleController.h"
#include "tests/game/GamePlayFixture.h"

namespace bd::test {
namespace {

// Each of the four buses, taken from its bay and driven straight out with the wheel turned
// no further than half way towards the route's lane, reaches the route's street without
// touching a kerb: nobody needs a reverse or a three-point turn to leave the depot.
TEST(DepotExit, EveryBusDrivesOutOfItsBayOntoTheRoutesStreetWithGentleSteering) {
    // The first street and the blocks beside it differ from level to level.
    for (const int level : {0, 1, 4}) {
        for (int bay = 0; bay < 4; ++bay) {
            SCOPED_TRACE("city level " + std::to_string(level) + ", bay " + std::to_string(bay));
            GamePlayRun run;
            run.engine.service<TrafficKit>().setEnabled(false);
            run.store().setInt(keys::SelectedVehicle, bay);
            run.startLevel(mode::City, level);
            GameManager& gm = run.gm();
            gm.vihcleIndex = bay;
            gm.PickVihcles();
            run.host.runSeconds(4);
            SceneObject& bus = *gm.kivoCars[static_cast<std::size_t>(bay)];
            auto* drive = bus.getComponent<VehicleController>();
            ASSERT_NE(drive, nullptr);
            const Vec3 origin = cityLevelLayouts()[static_cast<std::size_t>(level)].origin;
            auto local = [&] { return bus.position() - origin; };
            ASSERT_NEAR(local().z, -layout::kBayBehindStart, 0.5f);
            bool everBlocked = false;
            for (int frame = 0; frame < 60 * 30 && local().z < 60; ++frame) {
                // Aim 20 m ahead on the route's lane (x = 0), at under 20 km/h.
                const Vec3 at = local();
                const float wanted = std::atan2(-at.x, 20.0f) * kDegreesPerRadian;
                const float error = wanted - bus.rotation().yaw();
                drive->steerInput = std::clamp(error / 15.0f, -0.5f, 0.5f);
                const bool tooFast = drive->currentSpeed() > 20;
                drive->throttleInput = tooFast ? 0.0f : 0.5f;
                drive->brakeInput = tooFast ? 0.3f : 0.0f;
                run.host.runFrames(1);
                everBlocked = everBlocked || drive->blocked();
            }
            EXPECT_FALSE(everBlocked);
            EXPECT_GE(local().z, 60.0f);
            EXPECT_NEAR(local().x, 0.0f, 1.0f);
            EXPECT_NEAR(bus.rotation().yaw(), 0.0f, 5.0f);
        }
    }
}

}  // namespace
}  // namespace bd::test
