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

// The picture: as sharp as the part shown needs (192 pixels for its 400 m).
constexpr float kPaintedMetres = MiniMap::kShownMetres * MiniMap::kPaintedShare;
constexpr int kPixels = 288;
constexpr float kPixelsF = kPixels;

// A square `width` pixels wide centred on pixel (x, y).
void paintDot(Texture& t, float x, float y, float width, Texture::Rgb rgb) {
    const int cx = static_cast<int>(std::lround(x)), cy = static_cast<int>(std::lround(y));
    const int r = std::max(0, static_cast<int>(width / 2));
    t.fillRect(cx - r, cy - r, cx + r, cy + r, rgb);
}

// Paints the segment a-b, `width` pixels wide, in ground-plan coordinates mapped by `to`:
// only the part of it that reaches the picture, since most of a level lies off the map.
template <class ToPixel>
void paintLine(Texture& t, Vec3 a, Vec3 b, float width, Color colour, ToPixel to) {
    const auto [ax, ay] = to(a);
    const auto [bx, by] = to(b);
    // A city's streets run north-south or east-west: the squares a dot at each step would
    // paint make one rectangle, filled at once (most of a picture's painting).
    if (ax == bx || ay == by) {
        const int r = std::max(0, static_cast<int>(width / 2));
        t.fillRect(static_cast<int>(std::lround(std::min(ax, bx))) - r,
                   static_cast<int>(std::lround(std::min(ay, by))) - r,
                   static_cast<int>(std::lround(std::max(ax, bx))) + r,
                   static_cast<int>(std::lround(std::max(ay, by))) + r, Texture::toRgb(colour));
        return;
    }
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

// Paints the ground round (centreX, centreZ). It follows the bus off the plan too (bare
// ground there), so a bus that has driven past the route's end is still on it.
void MiniMap::paint(float centreX, float centreZ) {
    auto* view = object().getComponent<RawImage>();
    if (!view || !row_ || !net_) return;
    const LevelLayout& row = *row_;
    minX_ = centreX - kPaintedMetres / 2;
    minZ_ = centreZ - kPaintedMetres / 2;
    auto texture = std::make_shared<Texture>("MiniMap " + row.name, kPixels, kPixels,
                                             Color{0.22f, 0.36f, 0.2f, 1});
    const float perMetre = kPixelsF / kPaintedMetres;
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
    view->texture = texture;
}

// The part shown round the bus, the arrow in its middle pointing the way the bus heads, and
// the stop where it lies on it or, beyond it, on its edge the way it lies.
void MiniMap::onLateUpdate() {
    if (!bus || !row_) return;
    auto* view = object().getComponent<RawImage>();
    if (!view) return;
    const Vec3 at = bus->position();
    // Painted again once the part round the bus would reach past the picture's edge.
    const float slack = (kPaintedMetres - kShownMetres) / 2;
    const float cx = minX_ + kPaintedMetres / 2, cz = minZ_ + kPaintedMetres / 2;
    if (!view->texture || std::fabs(at.x - cx) > slack || std::fabs(at.z - cz) > slack)
        paint(at.x, at.z);
    const float shownMinX = at.x - kShownMetres / 2, shownMinZ = at.z - kShownMetres / 2;
    // The picture's rows run from its north edge down.
    view->uvRect = {(shownMinX - minX_) / kPaintedMetres,
                    (minZ_ + kPaintedMetres - (shownMinZ + kShownMetres)) / kPaintedMetres,
                    kShownMetres / kPaintedMetres, kShownMetres / kPaintedMetres};
    const auto placeOn = [](SceneObject& o, float u, float v) {
        auto* place = o.getComponent<LayoutRect>();
        if (!place) return;
        const float w = place->offsetMaxX - place->offsetMinX, h = place->offsetMaxY - place->offsetMinY;
        static_cast<Anchoring&>(*place) = Anchoring::box(u, v, 0, 0, w, h);
    };
    if (marker) {
        placeOn(*marker, 0.5f, 0.5f);
        // The screen turns counterclockwise; a heading turns clockwise from north.
        marker->setLocalRotation(Quat::axisAngle({0, 0, 1}, -bus->rotation().yaw()));
    }
    if (stopMarker && !row_->route.empty()) {
        const Vec3 stop = row_->origin + row_->route.back();
        static constexpr float kInset = 0.03f;
        const auto inside = [](float v) { return std::clamp(v, kInset, 1 - kInset); };
        placeOn(*stopMarker, inside((stop.x - shownMinX) / kShownMetres),
                inside((stop.z - shownMinZ) / kShownMetres));
    }
}

const TypeInfo& MiniMap::typeInfo() const {
    static const TypeInfo info = TypeBuilder<MiniMap>("MiniMap").build();
    return info;
}

}  // namespace bd
