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
bool isRed(Texture::Rgb p) {
    return p[0] > 200 && p[1] < 80 && p[2] < 80;
}
int countOf(const Texture& t, bool (*is)(Texture::Rgb)) {
    int n = 0;
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) n += is(t.pixel(x, y));
    return n;
}

// Shown for the bus taken, the map of each mode's level holds the route in yellow and the
// stop in red, and its arrow stands where the bus is and points the way it heads.
TEST(MiniMap, TheMapShowsTheRouteAndTheBusWhereItIsAndHowItHeads) {
    for (const int gameMode : {mode::City, mode::OffRoad}) {
        SCOPED_TRACE(gameMode == mode::City ? "city" : "off-road");
        GamePlayRun run;  // a run of its own for each mode
        run.startLevel(gameMode, 1);
        GameManager& g = run.gm();
        const LevelLayout& row = (gameMode == mode::City ? cityLevelLayouts() : offRoadLevelLayouts())[1];
        SceneObject& bus = *g.kivoCars[0];
        bus.setActive(true);
        SceneObject& map = *g.miniMapRender[0];
        map.setActive(true);
        bus.setPosition(row.origin + row.route.front());  // taken at the level's start
        run.host.runFrames(1);
        auto* view = map.getComponent<RawImage>();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->texture);
        EXPECT_GT(countOf(*view->texture, isYellow), 100) << "the route";
        EXPECT_GT(countOf(*view->texture, isRed), 20) << "the stop";

        SceneObject& arrow = *map.child(0);
        const auto anchorOf = [&] {
            const auto* place = arrow.getComponent<LayoutRect>();
            return std::pair<float, float>{place->anchorMinX, place->anchorMinY};
        };
        bus.setPosition(row.origin + row.route.front());
        bus.setRotation(Quat::euler(0, 0, 0));
        run.host.runFrames(1);
        const auto start = anchorOf();
        bus.setPosition(row.origin + row.route.front() + Vec3{0, 0, 50});
        bus.setRotation(Quat::euler(0, 90, 0));
        run.host.runFrames(1);
        const auto ahead = anchorOf();
        EXPECT_NEAR(ahead.first, start.first, 1e-4f) << "north is up: no move across";
        EXPECT_GT(ahead.second, start.second) << "50 m north is higher on the map";
        // The map shows its 400 m round the bus: 50 m are that share of it.
        EXPECT_NEAR(ahead.second - start.second, 50 / MiniMap::kShownMetres, 1e-3f);
        // Heading east (90 degrees clockwise from north), the arrow is turned a quarter
        // clockwise, which the screen counts as -90 degrees.
        const Vec3 up = arrow.localRotation().rotate({0, 1, 0});
        EXPECT_NEAR(up.x, 1, 1e-3f);
        EXPECT_NEAR(up.y, 0, 1e-3f);

        // All along the route, and on past its end, the map comes along: the arrow never
        // waits at its edge, and the stop is still marked.
        std::vector<Vec3> points = row.route;
        points.push_back(row.route.back() + Vec3{150, 0, 250});
        for (const Vec3& p : points) {
            bus.setPosition(row.origin + p);
            run.host.runFrames(1);
            const auto [u, v] = anchorOf();
            EXPECT_GT(std::min(u, v), 0.02f);
            EXPECT_LT(std::max(u, v), 0.98f);
        }
        EXPECT_GT(countOf(*view->texture, isRed), 20) << "the stop";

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
