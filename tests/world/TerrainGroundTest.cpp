#include <gtest/gtest.h>

#include "content/world/TerrainGround.h"
#include "platform/core/Engine.h"
#include "platform/core/HeadlessHost.h"
#include "platform/core/SceneObject.h"

namespace bd::test {
namespace {

// A 20 x 10 m terrain of 3 x 2 points whose plan puts its centre at (5, 0, 5), on an
// object that a level root has moved to (105, 2, 1005): heights are read in the world.
TEST(TerrainGround, ReadsTheTerrainWhereItsObjectStandsAndNothingOffIt) {
    Engine engine;
    HeadlessHost host(engine, 60);
    TerrainGround* ground = nullptr;
    engine.scenes().addToBuild("World", [&](Scene& s) {
        SceneObject& o = s.createRoot("Terrain");
        o.setPosition({105, 2, 1005});
        ground = &o.addComponent<TerrainGround>();
        Terrain& t = ground->terrain;
        t.centre = {5, 0, 5};
        t.width = 20;
        t.depth = 10;
        t.columns = 3;
        t.rows = 2;
        t.heights = {0, 4, 8, 2, 6, 10};
    });
    engine.start();
    struct Case {
        float x, z;
        std::optional<float> height;
    };
    const Case cases[] = {
        {95, 1000, 2 + 0},                        // the grid's first corner
        {115, 1010, 2 + 10},                      // the last
        {100, 1005, 2 + (0 + 4 + 2 + 6) / 4.0f},  // amid four points
        {94, 1005, std::nullopt},                 // west of it
        {105, 1011, std::nullopt},                // north of it
    };
    for (const Case& c : cases) {
        const std::optional<float> h = ground->heightAt(c.x, c.z);
        ASSERT_EQ(h.has_value(), c.height.has_value()) << c.x << ", " << c.z;
        if (h) {
            EXPECT_NEAR(*h, *c.height, 1e-4f) << c.x << ", " << c.z;
        }
    }
    // While the terrain is on, the vehicle kit stands wheels on it; off, no longer.
    EXPECT_EQ(engine.service<VehicleKit>().grounds().size(), 1u);
    ground->object().setActive(false);
    EXPECT_TRUE(engine.service<VehicleKit>().grounds().empty());
}

}  // namespace
}  // namespace bd::test
