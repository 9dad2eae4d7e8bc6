#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Scripts/GameManager.h"
#include "Scripts/SavedKeys.h"
#include "content/LevelTables.h"
#include "content/MiniMap.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Texture.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/RawImage.h"
#include "tests/game/GamePlayFixture.h"

namespace bd::test {
namespace {

bool isYellow(Texture::Rgb p) {
    return p[0] > 220 && p[1] > 180 && p[2] < 90;
}
int countOf(const Texture& t, bool (*is)(Texture::Rgb)) {
    int n = 0;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) n += is(t.pixel(x, y));
    return n;
}

// The texel of the map's picture in the middle of the part shown: what lies under the arrow.
Texture::Rgb underTheArrow(const RawImage& view) {
    const RawImage::UvRect& uv = view.uvRect;
    const Texture& t = *view.texture;
    return t.pixel(static_cast<int>((uv.x + uv.width / 2) * static_cast<float>(t.width)),
                   static_cast<int>((uv.y + uv.height / 2) * static_cast<float>(t.height)));
}

// Shown for the bus taken, the map of each mode's level holds the route in yellow, and it
// slides with the bus: the arrow stays in its middle over the ground where the bus is, all
// along the route (it never jumps a quarter of the map at a time), pointing the way the bus
// heads; the stop is marked where it lies, or on the map's edge the way it lies.
TEST(MiniMap, TheMapSlidesWithTheBusShowingTheGroundUnderItAndTheStop) {
    for (const int gameMode : {mode::City, mode::OffRoad}) {
        SCOPED_TRACE(gameMode == mode::City ? "city" : "off-road");
        GamePlayRun run;  // a run of its own for each mode
        run.startLevel(gameMode, 1);
        GameManager& g = run.gm();
        const LevelLayout& row = (gameMode == mode::City ? cityLevelLayouts() : offRoadLevelLayouts())[1];
        SceneObject& bus = *g.kivoCars[0];
        bus.setActive(true);
        // Driven about the level here, the bus is not to end it (that puts the map away).
        (gameMode == mode::City ? g.levelEndTriger : g.levelEndTrigerTwo)[1]->setActive(false);
        SceneObject& map = *g.miniMapRender[0];
        map.setActive(true);
        bus.setPosition(row.origin + row.route.front());  // taken at the level's start
        run.host.runFrames(1);
        auto* view = map.getComponent<RawImage>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->texture);
        EXPECT_GT(countOf(*view->texture, isYellow), 100) << "the route";

        const auto anchorOf = [&](const char* child) {
            const auto* place = map.findDescendant(child)->getComponent<LayoutRect>();
            return std::pair<float, float>{place->anchorMinX, place->anchorMinY};
        };
        // The stop lies far north of the start: on the map's top edge, straight above.
        const Vec3 toStop = row.route.back() - row.route.front();
        ASSERT_GT(toStop.z, MiniMap::kShownMetres);
        EXPECT_GT(anchorOf("Stop").second, 0.95f);

        // Driven along the route a metre at a time, to its end and on past it.
        std::vector<Vec3> points = row.route;
        points.push_back(row.route.back() + Vec3{150, 0, 250});
        int offTheRoute = 0, steps = 0;
        for (std::size_t i = 0; i + 2 < points.size(); ++i) {
            const Vec3 a = points[i], b = points[i + 1];
            const int metres = static_cast<int>(Vec3::distance(a, b));
            for (int m = 0; m < metres; ++m, ++steps) {
                bus.setPosition(row.origin + a + (b - a) * (static_cast<float>(m) / static_cast<float>(metres)));
                run.host.runFrames(1);
                offTheRoute += !isYellow(underTheArrow(*view));
                EXPECT_EQ(anchorOf("Bus"), (std::pair<float, float>{0.5f, 0.5f}));
            }
        }
        EXPECT_EQ(offTheRoute, 0) << "of " << steps << " metres, the route is not under the arrow";
        // Past the route's end, the map comes along: bare ground under the arrow.
        bus.setPosition(row.origin + points.back());
        run.host.runFrames(1);
        EXPECT_FALSE(isYellow(underTheArrow(*view)));
        // At the stop, the stop's mark is under the arrow.
        bus.setPosition(row.origin + row.route.back());
        run.host.runFrames(1);
        EXPECT_NEAR(anchorOf("Stop").first, 0.5f, 1e-3f);
        EXPECT_NEAR(anchorOf("Stop").second, 0.5f, 1e-3f);

        // Heading east (90 degrees clockwise from north), the arrow is turned a quarter
        // clockwise, which the screen counts as -90 degrees.
        bus.setRotation(Quat::euler(0, 90, 0));
        run.host.runFrames(1);
        const Vec3 up = map.findDescendant("Bus")->localRotation().rotate({0, 1, 0});
        EXPECT_NEAR(up.x, 1, 1e-3f);
        EXPECT_NEAR(up.y, 0, 1e-3f);

        // The canvas draws its children in order: the dialogues come after the map, so a
        // paused game's menu (or a fine, or the complete panel) covers it.
        const auto& drawn = map.parent()->children();
        const auto placeOf = [&](const SceneObject* o) {
            return std::find_if(drawn.begin(), drawn.end(), [o](const auto& c) { return c.get() == o; }) -
                   drawn.begin();
        };
        for (const SceneObject* dialog : {g.pausePanel, g.finePanel, g.completePanel, g.failPanel})
            EXPECT_GT(placeOf(dialog), placeOf(&map)) << dialog->name();
    }
}

}  // namespace
}  // namespace bd::test
