// How a trail lays its mark: the places it keeps, the pieces a pause in emitting makes, and
// the places that fade.
#include "platform/media/TrailRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace bd {
namespace {

struct Step {
    double at;
    float x;
    bool emitting;
};

// Lays the steps in order and returns the number of points of each piece.
std::vector<std::size_t> lay(TrailRenderer& trail, const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        trail.emitting = s.emitting;
        trail.follow({s.x, 0, 0}, s.at);
    }
    std::vector<std::size_t> sizes;
    for (const auto& piece : trail.pieces()) sizes.push_back(piece.strip->path.size());
    return sizes;
}

TEST(TrailRenderer, KeepsThePlacesItPassedWhileEmittingUntilTheyFade) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::size_t> pieces;
    };
    const Case cases[] = {
        {"one piece", {{0, 0, true}, {0.1, 1, true}, {0.2, 2, true}}, {3}},
        {"standing still lays one place",
         {{0, 0, true}, {0.1, 0.1f, true}, {0.2, 0.2f, true}},
         {1}},
        {"not emitting lays nothing", {{0, 0, false}, {0.1, 1, false}}, {}},
        {"a pause starts a new piece",
         {{0, 0, true}, {0.1, 1, true}, {0.2, 2, false}, {0.3, 3, true}, {0.4, 4, true}},
         {2, 2}},
        {"old places fade", {{0, 0, true}, {1, 1, true}, {2, 2, true}, {10.5, 3, true}}, {3}},
        {"a faded piece goes", {{0, 0, true}, {1, 1, true}, {2, 2, false}, {20, 3, false}}, {}},
        {"a place off the map is skipped",
         {{0, 0, true}, {0.1, NAN, true}, {0.2, 1, true}},
         {1, 1}},
    };
    for (const Case& c : cases) {
        TrailRenderer trail;
        trail.time = 10;
        EXPECT_EQ(lay(trail, c.steps), c.pieces) << c.name;
    }
}

// The strips follow the trail's look, and a changed path is built again.
TEST(TrailRenderer, StripsCarryTheLookAndANewVersionForEachChange) {
    TrailRenderer trail;
    trail.width = 0.5f;
    trail.color = {0.1f, 0.2f, 0.3f, 1};
    trail.follow({0, 0, 0}, 0);
    const auto& strip = *trail.pieces().front().strip;
    const auto first = strip.geometryVersion;
    trail.follow({1, 0, 0}, 0.1);
    EXPECT_NE(strip.geometryVersion, first);
    EXPECT_EQ(strip.kind, VisualShape::Kind::Strip);
    EXPECT_FLOAT_EQ(strip.size.x, 0.5f);
    EXPECT_FLOAT_EQ(strip.tint.g, 0.2f);
    const auto second = strip.geometryVersion;
    trail.follow({1, 0, 0}, 0.2);
    EXPECT_EQ(strip.geometryVersion, second);
}

// A trail that runs on for long keeps a bounded number of places.
TEST(TrailRenderer, KeepsAtMostItsLimitOfPlaces) {
    TrailRenderer trail;
    trail.time = 1e9f;
    for (std::size_t i = 0; i < TrailRenderer::kMaxPoints + 100; ++i)
        trail.follow({static_cast<float>(i), 0, 0}, static_cast<double>(i));
    std::size_t kept = 0;
    for (const auto& piece : trail.pieces()) kept += piece.strip->path.size();
    EXPECT_EQ(kept, TrailRenderer::kMaxPoints);
    EXPECT_FLOAT_EQ(trail.pieces().front().strip->path.front().x, 100);
}

}  // namespace
}  // namespace bd
