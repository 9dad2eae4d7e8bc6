#include "content/MiniMap.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "Scripts/LevelManager.h"
#include "Scripts/SavedKeys.h"
#include "content/LevelTables.h"
#include "content/world/RoadNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Texture.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/LayoutRect.h"
#include "platform/ui/RawImage.h"

namespace bd {

namespace {

constexpr int kPixels = 192;
constexpr float kPixelsF = kPixels;

// A square `width` pixels wide centred on pixel (x, y).
void paintDot(Texture& t, float x, float y, float width, Texture::Rgb rgb) {
    const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
    const int r = std::max(0, static_cast<int>(width / 2));
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) t.setPixel(cx + dx, cy + dy, rgb);
}

// Paints the segment a-b, `width` pixels wide, in ground-plan coordinates mapped by `to`:
// only the part of it that reaches the picture, since most of a level lies off the map.
template <class ToPixel>
void paintLine(Texture& t, Vec3 a, Vec3 b, float width, Color colour, ToPixel to) {
    const auto [ax, ay] = to(a);
    const auto [bx, by] = to(b);
    // The stretch of the segment (0 to 1) inside the picture and the dots' reach round it.
    float from = 0, upTo = 1;
    const float reach = width / 2 + 1;
    const auto clip = [&](float start, float delta, float low, float high) {
        if (delta == 0) return start >= low && start <= high;
        float t0 = (low - start) / delta, t1 = (high - start) / delta;
        if (t0 > t1) std::swap(t0, t1);
        from = std::max(from, t0);
        upTo = std::min(upTo, t1);
        return from <= upTo;
    };
    if (!clip(ax, bx - ax, -reach, static_cast<float>(t.width) + reach) ||
        !clip(ay, by - ay, -reach, static_cast<float>(t.height) + reach))
        return;
    const float length = std::hypot(bx - ax, by - ay) * (upTo - from);
    const int steps = std::max(1, static_cast<int>(length));
    const Texture::Rgb rgb = Texture::toRgb(colour);
    for (int i = 0; i <= steps; ++i) {
        const float s = from + (upTo - from) * static_cast<float>(i) / static_cast<float>(steps);
        paintDot(t, ax + (bx - ax) * s, ay + (by - ay) * s, width, rgb);
    }
}

}  // namespace

void MiniMap::onEnable() {
    auto* view = object().getComponent<RawImage>();
    if (!view) return;
    const int gameMode = prefs(engine()).getInt(keys::Mode, 0);
    const bool city = gameMode == mode::City;
    if (!city && gameMode != mode::OffRoad) return;
    const int level = city ? LevelManager::levelNo : LevelManager::levelNoTwo;
    const auto& rows = city ? cityLevelLayouts() : offRoadLevelLayouts();
    if (level < 0 || level >= static_cast<int>(rows.size())) return;
    const LevelLayout& row = rows[static_cast<std::size_t>(level)];
    const RoadNetwork& net = city ? cityRoadNetwork(level) : offRoadRoadNetwork(level);

    if (row.route.empty()) return;
    row_ = &row;
    net_ = &net;
    city_ = city;
    const Vec3 at = bus ? bus->position() : row.origin + row.route.front();
    paint(at.x, at.z);
    onLateUpdate();
}

// The corner of the part shown round (centreX, centreZ). It follows the bus off the plan
// too (bare ground there), so a bus that has driven past the route's end is still on it.
std::pair<float, float> MiniMap::shownAround(float centreX, float centreZ) const {
    return {centreX - side_ / 2, centreZ - side_ / 2};
}

void MiniMap::paint(float centreX, float centreZ) {
    auto* view = object().getComponent<RawImage>();
    if (!view || !row_ || !net_) return;
    const LevelLayout& row = *row_;
    std::tie(minX_, minZ_) = shownAround(centreX, centreZ);
    auto texture = std::make_shared<Texture>("MiniMap " + row.name, kPixels, kPixels,
                                             Color{0.22f, 0.36f, 0.2f, 1});
    const float perMetre = kPixelsF / side_;
    const float left = minX_ - row.origin.x, bottom = minZ_ - row.origin.z;
    // Row 0 is the top of the picture: north (+z) up.
    const auto to = [&](Vec3 p) {
        return std::pair<float, float>{(p.x - left) * perMetre,
                                       kPixelsF - 1 - (p.z - bottom) * perMetre};
    };
    for (const Street& s : net_->streets)
        paintLine(*texture, s.from, s.to, 2 * s.halfWidth * perMetre + 1, {0.42f, 0.42f, 0.45f, 1}, to);
    if (!city_) {
        for (std::size_t i = 0; i + 1 < row.route.size(); ++i)
            paintLine(*texture, row.route[i], row.route[i + 1], 6, {0.55f, 0.42f, 0.25f, 1}, to);
    }
    for (std::size_t i = 0; i + 1 < row.route.size(); ++i)
        paintLine(*texture, row.route[i], row.route[i + 1], 3, {1, 0.85f, 0.2f, 1}, to);
    // Beyond the part shown, the stop sits on the edge the way it lies (a route is never
    // empty here: the map is not painted without one).
    const auto [x, y] = to(row.route.back());
    static constexpr float kInset = 5;
    const auto inside = [](float v) { return std::clamp(v, kInset, kPixelsF - 1 - kInset); };
    paintDot(*texture, inside(x), inside(y), 9, Texture::toRgb({0.9f, 0.2f, 0.2f, 1}));
    view->texture = texture;
}

// The arrow where the bus is, pointing the way it heads; off the map it waits at the edge.
void MiniMap::onLateUpdate() {
    if (!bus || !marker) return;
    auto* place = marker->getComponent<LayoutRect>();
    if (!place) return;
    const Vec3 at = bus->position();
    // Again once the part round the bus has moved a quarter of the map from this one.
    const auto [x, z] = shownAround(at.x, at.z);
    if (std::fabs(x - minX_) > side_ / 4 || std::fabs(z - minZ_) > side_ / 4) paint(at.x, at.z);
    const float u = std::clamp((at.x - minX_) / side_, 0.0f, 1.0f);
    const float v = std::clamp((at.z - minZ_) / side_, 0.0f, 1.0f);
    const float w = place->offsetMaxX - place->offsetMinX, h = place->offsetMaxY - place->offsetMinY;
    static_cast<Anchoring&>(*place) = Anchoring::box(u, v, 0, 0, w, h);
    // The screen turns counterclockwise; a heading turns clockwise from north.
    marker->setLocalRotation(Quat::axisAngle({0, 0, 1}, -bus->rotation().yaw()));
}

const TypeInfo& MiniMap::typeInfo() const {
    static const TypeInfo info = TypeBuilder<MiniMap>("MiniMap").build();
    return info;
}

}  // namespace bd
