/*
 * Draws a still picture of the scene into a texture on the CPU. draw() sizes and blackens the
 * pixels, picks one camera and fills in sky and ground for it, then walks the scene and blends the
 * enabled images and raw images over what is already there. The helpers write to rows without
 * bounds checks of their own, so they rely on draw() having sized the buffer and returned early
 * for an empty picture.
 */
#include "platform/media/HeadlessRenderer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/core/SceneObject.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Material.h"
#include "platform/media/RenderSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"

namespace bd {

namespace {

constexpr int kChecker = 40;  // pixels per ground cell

// The 32-bit FNV-1a hash. Unlike std::hash it gives a path the same value on every run and
// platform, which keeps widgets in the same place from capture to capture.
std::uint32_t pathHash(std::string_view text) {
    std::uint32_t h = 2166136261u;
    for (char c : text) {
        // The cast keeps a byte above 127 from being sign-extended where char is signed, which
        // would change the hash.
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

Color scaled(Color c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a};
}

Color multiplied(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Floor division, so that the checker's cells keep their size left of and above 0.
int floorDiv(int a, int b) {
    // With cells of 40, -1 gives -((1 + 39) / 40) = -1; plain division would give 0 and make the
    // cell at 0 twice as wide. b must be positive.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// The pixels of one row; draw() has sized the pixels to the picture.
std::uint8_t* rowOf(Texture& out, int y) {
    return out.rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) * 3;
}

void blend(std::uint8_t* pixel, Color over) {
    // A non-finite alpha counts as fully transparent, since clamp would let a NaN through to the
    // rounding below.
    const float a = std::isfinite(over.a) ? std::clamp(over.a, 0.0f, 1.0f) : 0.0f;
    const Texture::Rgb top = Texture::toRgb(over);
    for (std::size_t i = 0; i < 3; ++i) {
        pixel[i] = static_cast<std::uint8_t>(std::lround(pixel[i] * (1 - a) + top[i] * a));
    }
}

Color fromRgb(Texture::Rgb p) {
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
}

// The enabled camera of the highest depth on an active object drawing to the screen (not
// into a texture), the first among equals.
const Camera* screenCamera(const Engine& engine) {
    const Camera* best = nullptr;
    for (const Camera* c : engine.findObjectsOfType<Camera>()) {
        // The strict comparison lets the first camera found win a tie.
        if (c->enabled && !c->targetTexture && (!best || c->depth > best->depth)) best = c;
    }
    return best;
}

void drawWorld(Engine& engine, const Camera& camera, Texture& out) {
    const RenderSettings& settings = engine.service<RenderSettings>();
    Color ground = settings.ambientLight;
    for (const Light* l : engine.findObjectsOfType<Light>()) {
        if (!l->enabled) continue;
        // A light adds a quarter of its colour times its intensity, whatever its type, range or
        // direction: ambient 0.2 and one white light of intensity 1 give a ground of 0.45.
        const Color add = scaled(l->color, 0.25f * l->intensity);
        ground = {ground.r + add.r, ground.g + add.g, ground.b + add.b, 1};
    }
    const Material* sky = settings.skybox;
    const Texture* skyTexture =
        sky && sky->mainTexture && sky->mainTexture->width > 0 && sky->mainTexture->height > 0
            ? sky->mainTexture.get()
            : nullptr;
    const Color skyColor = sky ? sky->color : camera.background;
    // The sky takes the top two fifths: in a picture 100 pixels high the ground starts at row 40.
    const int horizon = out.height * 2 / 5;
    const Vec3 at = camera.object().position();
    // Moving the camera by 1 along x or z shifts the checker by 40 pixels, exactly one cell.
    const int shiftX = static_cast<int>(std::lround(at.x * kChecker));
    const int shiftY = static_cast<int>(std::lround(at.z * kChecker));
    const Texture::Rgb cells[2] = {Texture::toRgb(ground), Texture::toRgb(scaled(ground, 0.8f))};
    const Texture::Rgb plainSky = Texture::toRgb(skyColor);
    for (int y = 0; y < out.height; ++y) {
        std::uint8_t* row = rowOf(out, y);
        for (int x = 0; x < out.width; ++x) {
            Texture::Rgb p;
            if (y >= horizon) {
                // The low bit picks the cell colour for negative sums too, where % 2 could give -1
                // and index outside the array.
                p = cells[(floorDiv(x + shiftX, kChecker) + floorDiv(y + shiftY, kChecker)) & 1];
            } else if (skyTexture) {
                // The texture is stretched over the whole sky by nearest texel; x stays below
                // out.width, so tx stays below the texture's width.
                const int tx = x * skyTexture->width / out.width;
                const int ty = y * skyTexture->height / std::max(horizon, 1);
                p = Texture::toRgb(multiplied(skyColor, fromRgb(skyTexture->pixel(tx, ty))));
            } else {
                p = plainSky;
            }
            std::copy(p.begin(), p.end(), row + 3 * x);
        }
    }
}

struct Rect {
    int x, y, w, h;
};

// The low bits of the hash choose x and the high 16 bits choose y, each modulo the room left plus
// one, so the widget lies wholly inside a picture that is not empty. At 400 by 300 a widget is 100
// by 50, with x in 0..300 and y in 0..250. Widgets of different paths may overlap.
Rect widgetRect(const SceneObject& object, const Texture& out) {
    const std::uint32_t h = pathHash(object.path());
    const int w = std::max(out.width / 4, 1);
    const int hh = std::max(out.height / 6, 1);
    const int x = static_cast<int>(h % static_cast<std::uint32_t>(out.width - w + 1));
    const int y = static_cast<int>((h >> 16) % static_cast<std::uint32_t>(out.height - hh + 1));
    return {x, y, w, hh};
}

void drawImage(const Image& image, Texture& out) {
    const Rect r = widgetRect(image.object(), out);
    const float fill =
        std::isfinite(image.fillAmount) ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 0.0f;
    // The fill grows from the left edge: 0.5 of a widget 100 pixels wide blends its first 50
    // columns.
    const int filled = static_cast<int>(std::lround(r.w * fill));
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::uint8_t* row = rowOf(out, y);
        for (int x = r.x; x < r.x + filled; ++x) blend(row + 3 * x, image.color);
    }
}

void drawRawImage(const RawImage& image, Texture& out) {
    const Texture* t = image.texture.get();
    if (!t || t->width <= 0 || t->height <= 0) return;
    const Rect r = widgetRect(image.object(), out);
    if (r.w <= 0 || r.h <= 0) return;
    // The part of the texture shown, in texels.
    const RawImage::UvRect& uv = image.uvRect;
    const float tx0 = uv.x * static_cast<float>(t->width), tw = uv.width * static_cast<float>(t->width);
    const float ty0 = uv.y * static_cast<float>(t->height), th = uv.height * static_cast<float>(t->height);
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::uint8_t* row = rowOf(out, y);
        // floor sends -0.5 to texel -1, where a bare cast would give 0 and show texel 0 on both
        // sides of the texture's edge.
        const int ty = static_cast<int>(std::floor(ty0 + th * static_cast<float>(y - r.y) / static_cast<float>(r.h)));
        for (int x = r.x; x < r.x + r.w; ++x) {
            const int tx = static_cast<int>(std::floor(tx0 + tw * static_cast<float>(x - r.x) / static_cast<float>(r.w)));
            const Color texel = fromRgb(t->pixel(tx, ty));
            blend(row + 3 * x, multiplied(texel, image.color));
        }
    }
}

}  // namespace

HeadlessRenderer::HeadlessRenderer(Engine& engine) : engine_(engine) {}

void HeadlessRenderer::draw(Texture& out) const {
    out.width = std::max(out.width, 0);
    out.height = std::max(out.height, 0);
    // Discards whatever the texture held, so the picture starts black.
    out.rgb.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 3,
                   0);
    if (out.width == 0 || out.height == 0) return;
    if (const Camera* camera = screenCamera(engine_)) drawWorld(engine_, *camera, out);
    // The interface goes over the world in scene order, so later widgets cover earlier ones.
    engine_.scenes().walk(
        [&](SceneObject& o) {
            // On one object the raw images go over the images, whatever order the components were
            // added in.
            for (const Image* i : o.getComponents<Image>()) {
                if (i->enabled) drawImage(*i, out);
            }
            for (const RawImage* i : o.getComponents<RawImage>()) {
                if (i->enabled) drawRawImage(*i, out);
            }
            return false;
        },
        false);
}

}  // namespace bd
