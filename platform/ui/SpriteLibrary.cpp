/*
 * Rasterises interface pictures in memory. The drawing calls of SpriteCanvas each describe their
 * outline as a signed distance function with a bounding box and pass both to shape, which does all
 * the blending into the pixels. Positions arrive as fractions of each side and are multiplied by
 * sx_ and sy_, so distances come out in units of the shorter side; boxes stay in fractions.
 * SpriteLibrary holds painters by name, runs one on a canvas at the first find and keeps the
 * result, while placeholder paints its tile without touching the entries.
 */
#include "platform/ui/SpriteLibrary.h"

#include <algorithm>
#include <cmath>

namespace bd {

namespace {

constexpr float kPi = 3.14159265358979f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Projects the point onto the segment and clamps the position to its ends, which gives lines round
// caps. A segment of no length is measured as the point a, avoiding a division by zero.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    const float t = len2 > 0 ? clamp01(((px - ax) * dx + (py - ay) * dy) / len2) : 0;
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

}  // namespace

// Sizes below 1 become 1, so the shorter side is never zero. A 200 by 100 picture gets sx_ 2 and
// sy_ 1. The pixels start fully transparent.
SpriteCanvas::SpriteCanvas(int width, int height) {
    image_.width = std::max(1, width);
    image_.height = std::max(1, height);
    const float shorter = static_cast<float>(std::min(image_.width, image_.height));
    sx_ = static_cast<float>(image_.width) / shorter;
    sy_ = static_cast<float>(image_.height) / shorter;
    image_.rgba.assign(static_cast<std::size_t>(image_.width) * image_.height * 4, 0);
}

void SpriteCanvas::shape(const std::function<float(float, float)>& distance, Color c, float x0,
                         float y0, float x1, float y1) {
    const int w = image_.width, h = image_.height;
    // Distances are in units of the shorter side; one pixel of smoothing at the edge.
    const float pixel = 1.0f / static_cast<float>(std::min(w, h));
    // The box may come with its corners swapped. It grows by a pixel for the smoothed edge and is
    // cut to the picture, which keeps the index into rgba in range: 0.04 to 0.96 of 64 pixels
    // visits columns 1 to 62.
    const int px0 = std::max(0, static_cast<int>(std::floor(std::min(x0, x1) * w)) - 1);
    const int px1 = std::min(w, static_cast<int>(std::ceil(std::max(x0, x1) * w)) + 1);
    const int py0 = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) * h)) - 1);
    const int py1 = std::min(h, static_cast<int>(std::ceil(std::max(y0, y1) * h)) + 1);
    for (int y = py0; y < py1; ++y) {
        for (int x = px0; x < px1; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
            // A pixel centre on the outline is half covered; half a pixel inside gives 1, half a
            // pixel outside gives 0.
            const float coverage = clamp01(0.5f - distance(u, v) / pixel);
            const float a = coverage * clamp01(c.a);
            if (a <= 0) continue;
            std::uint8_t* p = &image_.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            const float under = static_cast<float>(p[3]) / 255.0f;
            // Colours are stored unmultiplied by alpha, so the mix weights each by its alpha and
            // divides by the total. White at 0.5 over opaque black gives alpha 1 and a grey of
            // 128.
            const float out = a + under * (1 - a);
            const float src[3] = {c.r, c.g, c.b};
            for (int k = 0; k < 3; ++k) {
                const float d = static_cast<float>(p[k]) / 255.0f;
                const float mixed = out > 0 ? (clamp01(src[k]) * a + d * under * (1 - a)) / out : 0;
                p[k] = static_cast<std::uint8_t>(std::lround(mixed * 255));
            }
            p[3] = static_cast<std::uint8_t>(std::lround(out * 255));
        }
    }
}

void SpriteCanvas::fill(Color c) {
    shape([](float, float) { return -1.0f; }, c);
}

void SpriteCanvas::rect(float x0, float y0, float x1, float y1, Color c, float radius) {
    const float sx = sx_, sy = sy_;
    const float cx = (x0 + x1) / 2 * sx, cy = (y0 + y1) / 2 * sy;
    const float hx = std::abs(x1 - x0) / 2 * sx, hy = std::abs(y1 - y0) / 2 * sy;
    const float r = std::min({radius, hx, hy});
    shape(
        [=](float x, float y) {
            // Distance to the rectangle shrunk by r on every side, less r, which rounds the
            // corners. The radius was limited to half the shorter extent so the shrunk rectangle
            // cannot turn inside out.
            const float qx = std::abs(x * sx - cx) - (hx - r), qy = std::abs(y * sy - cy) - (hy - r);
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            return outside + std::min(std::max(qx, qy), 0.0f) - r;
        },
        c, x0, y0, x1, y1);
}

// Circles, rings, lines and sectors are round in pixels whatever the picture's shape: their
// sizes are fractions of the shorter side, their positions fractions of each side.
void SpriteCanvas::circle(float cx, float cy, float r, Color c) {
    const float sx = sx_, sy = sy_;
    shape([=](float x, float y) { return std::hypot((x - cx) * sx, (y - cy) * sy) - r; }, c,
          cx - r / sx, cy - r / sy, cx + r / sx, cy + r / sy);
}

void SpriteCanvas::ring(float cx, float cy, float r, float thickness, Color c) {
    const float sx = sx_, sy = sy_;
    // The stroke is centred on r and reaches half the thickness either way, so this box has room
    // to spare.
    const float out = r + thickness;
    shape([=](float x, float y) {
              return std::abs(std::hypot((x - cx) * sx, (y - cy) * sy) - r) - thickness / 2;
          },
          c, cx - out / sx, cy - out / sy, cx + out / sx, cy + out / sy);
}

void SpriteCanvas::line(float x0, float y0, float x1, float y1, float thickness, Color c) {
    const float sx = sx_, sy = sy_;
    const float t = thickness / 2;
    shape([=](float x, float y) {
              return segmentDistance(x * sx, y * sy, x0 * sx, y0 * sy, x1 * sx, y1 * sy) - t;
          },
          c, std::min(x0, x1) - t / sx, std::min(y0, y1) - t / sy, std::max(x0, x1) + t / sx,
          std::max(y0, y1) + t / sy);
}

void SpriteCanvas::triangle(float ax, float ay, float bx, float by, float cx, float cy, Color c) {
    const float sx = sx_, sy = sy_;
    // Taken before the corners are scaled below, because shape expects its box in fractions.
    const float box[4] = {std::min({ax, bx, cx}), std::min({ay, by, cy}), std::max({ax, bx, cx}),
                          std::max({ay, by, cy})};
    ax *= sx, bx *= sx, cx *= sx, ay *= sy, by *= sy, cy *= sy;
    // Counter-clockwise either way round.
    const float turn = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    if (turn < 0) std::swap(bx, cx), std::swap(by, cy);
    shape(
        [=](float px, float py) {
            const float x = px * sx, y = py * sy;
            const float e[3][4] = {{ax, ay, bx, by}, {bx, by, cx, cy}, {cx, cy, ax, ay}};
            float inside = -1e9f, nearest = 1e9f;
            for (const auto& s : e) {
                const float ex = s[2] - s[0], ey = s[3] - s[1];
                const float len = std::hypot(ex, ey);
                if (len <= 0) continue;
                // Positive outside this edge.
                inside = std::max(inside, ((x - s[0]) * ey - (y - s[1]) * ex) / len);
                nearest = std::min(nearest, segmentDistance(x, y, s[0], s[1], s[2], s[3]));
            }
            // Inside, the largest edge value is the nearest edge. Outside, beyond a corner,
            // distances to the endless edge lines come out too small, so the distance to the
            // segments is used.
            return inside > 0 ? nearest : inside;
        },
        c, box[0], box[1], box[2], box[3]);
}

void SpriteCanvas::sector(float cx, float cy, float r, float from, float to, Color c) {
    const float sx = sx_, sy = sy_;
    shape(
        [=](float px, float py) {
            const float x = px * sx, y = py * sy, ox = cx * sx, oy = cy * sy;
            // The loops bring the angle into one full turn starting at from, so comparing with to
            // is enough. With from 3 and to 4, an angle of -2.5 becomes about 3.78 and lies
            // inside.
            float a = std::atan2(y - oy, x - ox);
            while (a < from) a += 2 * kPi;
            while (a >= from + 2 * kPi) a -= 2 * kPi;
            const float radial = std::hypot(x - ox, y - oy) - r;
            if (a <= to) return radial;
            // Outside the angles: as far as the nearer edge ray, near enough for smoothing.
            const float d0 = segmentDistance(x, y, ox, oy, ox + r * std::cos(from), oy + r * std::sin(from));
            const float d1 = segmentDistance(x, y, ox, oy, ox + r * std::cos(to), oy + r * std::sin(to));
            return std::max(radial, std::min(d0, d1));
        },
        c, cx - r / sx, cy - r / sy, cx + r / sx, cy + r / sy);
}

void SpriteLibrary::add(std::string name, int width, int height, Painter painter) {
    // Replaces the whole entry with drawn false, so the next find paints again. A pointer find
    // returned earlier still points at this entry's image, which is empty until then.
    entries_[std::move(name)] = Entry{width, height, std::move(painter), {}, false};
}

std::vector<std::string> SpriteLibrary::names() const {
    std::vector<std::string> out;
    for (const auto& [name, entry] : entries_) out.push_back(name);
    return out;
}

const SpriteImage* SpriteLibrary::find(const std::string& name) {
    auto it = entries_.find(name);
    if (it == entries_.end()) return nullptr;
    Entry& e = it->second;
    if (!e.drawn) {
        SpriteCanvas canvas(e.width, e.height);
        if (e.painter) e.painter(canvas);
        e.image = canvas.take();
        // Set only after the painter returns, so one that throws is run again by the next find.
        e.drawn = true;
    }
    return &e.image;
}

SpriteImage SpriteLibrary::placeholder(const std::string& name) {
    // FNV-1a with unsigned wraparound, so a name keeps its colour from run to run.
    std::uint32_t hash = 2166136261u;
    for (unsigned char ch : name) hash = (hash ^ ch) * 16777619u;
    // The hue runs from 0 to just under 6; its whole part picks the row and x is the channel in
    // between. A remainder of 90 gives hue 1.5, x 0.5 and the base colour 0.6, 0.85, 0.35.
    const float hue = static_cast<float>(hash % 360) / 60.0f;
    const float x = 1 - std::abs(std::fmod(hue, 2.0f) - 1);
    const float rgb[6][3] = {{1, x, 0}, {x, 1, 0}, {0, 1, x}, {0, x, 1}, {x, 0, 1}, {1, 0, x}};
    const auto* c = rgb[static_cast<int>(hue) % 6];
    const Color base{0.35f + 0.5f * c[0], 0.35f + 0.5f * c[1], 0.35f + 0.5f * c[2], 1};
    SpriteCanvas canvas(64, 64);
    canvas.rect(0.04f, 0.04f, 0.96f, 0.96f, base, 0.18f);
    canvas.ring(0.5f, 0.5f, 0.26f, 0.08f, {1, 1, 1, 0.9f});
    canvas.circle(0.5f, 0.5f, 0.1f, {1, 1, 1, 0.9f});
    return canvas.take();
}

}  // namespace bd
