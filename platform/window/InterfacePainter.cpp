// The interface painter: lays out the scenes' widgets (platform/ui/Layout.h) and draws
// them with one batch of textured quads. Panels are rounded and tinted, buttons have a
// shadow, a light top and their pressed and greyed looks; sprites come from the sprite
// library; text is DejaVu Sans Bold from one glyph atlas. It keeps no copy of the scene:
// every frame is drawn from the widgets as they stand.

#include "platform/window/InterfacePainter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/kits/VehicleController.h"
#include "platform/kits/VehicleKit.h"
#include "platform/media/Texture.h"
#include "platform/sdk/FullScreenAd.h"
#include "platform/sdk/MobileAds.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchControl.h"
#include "platform/window/GlyphAtlas.h"
#include "platform/window/UiBatch.h"

namespace bd {

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr float kPi = 3.14159265358979f;
// One density-independent pixel of the ad network in reference pixels: a landscape phone
// is some 411 dp high.
constexpr float kDpToReference = 1080.0f / 411.0f;

Color scaled(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }
Color grey(Color c) {
    const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {0.55f + 0.2f * l, 0.55f + 0.2f * l, 0.55f + 0.2f * l, c.a * 0.8f};
}
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

struct InterfacePainter::Impl {
    explicit Impl(Engine& e) : engine(e), input(e) {}
    ~Impl() {
        if (!batch) return;
        UiBatch::freeTexture(white);
        UiBatch::freeTexture(round);
        UiBatch::freeTexture(font);
        for (auto& [name, tex] : sprites) UiBatch::freeTexture(tex);
        for (auto& [key, raw] : rawTextures) UiBatch::freeTexture(raw.texture);
    }

    Engine& engine;
    InterfaceLayout layout;
    InterfaceInput input;
    std::unique_ptr<UiBatch> batch;
    GlyphAtlas atlas;
    unsigned white = 0, round = 0, font = 0;
    std::map<std::string, unsigned> sprites;
    struct Raw {
        std::weak_ptr<Texture> source;
        unsigned texture = 0;
        int width = 0, height = 0;
        std::vector<std::uint8_t> rows;  // the last upload's, bottom row first
    };
    std::map<const Texture*, Raw> rawTextures;
    std::set<std::string> warned;
    float s = 1;  // the layout's scale
    // The full-screen ad that is up and when it came up (real seconds).
    const FullScreenAd* ad = nullptr;
    double adSince = 0;
    bool adPressed = false;

    void setUp();
    void draw(int w, int h);
    void drawWidget(const InterfaceLayout::Placed& p);
    void drawAds(int w, int h);

    // The turn of the widget being drawn (the spin wheel and what is on it).
    UiTurn turn;

    // Primitives. Every quad goes through quad(), which turns it with the widget.
    void quad(unsigned texture, UiBatch::Corner a, UiBatch::Corner b, UiBatch::Corner c,
              UiBatch::Corner d) {
        if (!turn.none()) {
            for (UiBatch::Corner* k : {&a, &b, &c, &d}) turn.apply(k->x, k->y);
        }
        batch->quad(texture, a, b, c, d);
    }
    void solid(const UiRect& r, Color c) {
        quad(white, {r.x0, r.y0, 0, 0, c}, {r.x1, r.y0, 1, 0, c}, {r.x1, r.y1, 1, 1, c},
                    {r.x0, r.y1, 0, 1, c});
    }
    void rounded(const UiRect& r, float radius, Color bottom, Color top);
    void picture(unsigned texture, const UiRect& r, Color c, float fill = 1, float angle = 0);
    void text(const UiRect& r, const std::string& utf8, Color c, float size, bool left = false);
    unsigned sprite(const std::string& name);
    unsigned rawTexture(const std::shared_ptr<Texture>& t);
    float fitSize(const UiRect& r, const std::string& utf8, float size) const;
    bool iconOnly(const UiRect& r) const { return r.height() < 160 * s; }
    // Where a widget's label is drawn, in its rectangle r, and its size before fitting;
    // false when the widget shows no text of its own.
    bool labelBox(const SceneObject& o, const UiRect& r, UiRect& box, float& size) const;
};

void InterfacePainter::Impl::setUp() {
    batch = std::make_unique<UiBatch>();
    const std::uint8_t one[4] = {255, 255, 255, 255};
    white = UiBatch::makeTexture(1, 1, one, false);
    // A white disc: its quarters are the corners of every rounded box.
    SpriteCanvas disc(64, 64);
    disc.circle(0.5f, 0.5f, 0.5f, {1, 1, 1, 1});
    const SpriteImage d = disc.take();
    round = UiBatch::makeTexture(d.width, d.height, d.rgba.data(), true);
    if (atlas.load(kFontPath)) {
        // Coverage as white with alpha; v runs down the atlas, as the glyphs' boxes do.
        std::vector<std::uint8_t> rgba(atlas.pixels().size() * 4, 255);
        for (std::size_t i = 0; i < atlas.pixels().size(); ++i) rgba[i * 4 + 3] = atlas.pixels()[i];
        font = UiBatch::makeTexture(GlyphAtlas::kSize, GlyphAtlas::kSize, rgba.data(), true, true);
    } else {
        engine.log().warning("interface: cannot read the font " + std::string(kFontPath) +
                             "; labels are not drawn");
    }
}

void InterfacePainter::Impl::rounded(const UiRect& r, float radius, Color bottom, Color top) {
    const float rad = std::max(0.0f, std::min({radius, r.width() / 2, r.height() / 2}));
    if (rad < 1) {
        quad(white, {r.x0, r.y0, 0, 0, bottom}, {r.x1, r.y0, 1, 0, bottom},
                    {r.x1, r.y1, 1, 1, top}, {r.x0, r.y1, 0, 1, top});
        return;
    }
    const float xs[4] = {r.x0, r.x0 + rad, r.x1 - rad, r.x1};
    const float ys[4] = {r.y0, r.y0 + rad, r.y1 - rad, r.y1};
    const float us[4] = {0, 0.5f, 0.5f, 1};
    auto at = [&](int i, int j) {
        const float t = r.height() > 0 ? (ys[j] - r.y0) / r.height() : 0;
        return UiBatch::Corner{xs[i], ys[j], us[i], us[j], mix(bottom, top, t)};
    };
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            quad(round, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
}

void InterfacePainter::Impl::picture(unsigned texture, const UiRect& r, Color c, float fill,
                                     float angle) {
    fill = std::clamp(std::isnan(fill) ? 0.0f : fill, 0.0f, 1.0f);
    if (fill <= 0) return;
    const float x1 = r.x0 + r.width() * fill;
    if (angle == 0) {
        quad(texture, {r.x0, r.y0, 0, 0, c}, {x1, r.y0, fill, 0, c}, {x1, r.y1, fill, 1, c},
                    {r.x0, r.y1, 0, 1, c});
        return;
    }
    const float cx = r.centerX(), cy = r.centerY(), hx = r.width() / 2, hy = r.height() / 2;
    const float cs = std::cos(angle), sn = std::sin(angle);
    auto corner = [&](float dx, float dy, float u, float v) {
        return UiBatch::Corner{cx + dx * cs - dy * sn, cy + dx * sn + dy * cs, u, v, c};
    };
    quad(texture, corner(-hx, -hy, 0, 0), corner(hx, -hy, 1, 0), corner(hx, hy, 1, 1),
                corner(-hx, hy, 0, 1));
}

float InterfacePainter::Impl::fitSize(const UiRect& r, const std::string& utf8, float size) const {
    const float pad = std::min(r.width(), r.height()) * 0.12f;
    for (int tries = 0; tries < 12 && size > 10; ++tries) {
        const auto lines = wrapText(atlas, utf8, size, r.width() - 2 * pad);
        float widest = 0;
        for (const auto& l : lines) widest = std::max(widest, atlas.width(l, size));
        if (static_cast<float>(lines.size()) * atlas.lineHeight(size) <= r.height() &&
            widest <= r.width() - pad)
            break;
        size *= 0.88f;
    }
    return size;
}

void InterfacePainter::Impl::text(const UiRect& r, const std::string& utf8, Color c, float size,
                                  bool left) {
    if (!font || utf8.empty() || r.width() <= 0 || r.height() <= 0) return;
    size = fitSize(r, utf8, size);
    const float pad = left ? 16 * s : std::min(r.width(), r.height()) * 0.12f;
    const auto lines = wrapText(atlas, utf8, size, r.width() - 2 * pad);
    const float lh = atlas.lineHeight(size);
    const float block = lh * static_cast<float>(lines.size());
    // The first baseline: the block centred, each line's ascent down from its top.
    float baseline = r.centerY() + block / 2 - atlas.ascent(size) - (lh - atlas.ascent(size)) * 0.2f;
    std::vector<GlyphAtlas::Quad> quads;
    for (const std::string& line : lines) {
        const float w = atlas.width(line, size);
        const float x = left ? r.x0 + pad : r.centerX() - w / 2;
        quads.clear();
        atlas.quads(line, std::round(x), std::round(baseline), size, quads);
        for (const auto& q : quads) {
            quad(font, {q.x0, q.y0, q.u0, q.v0, c}, {q.x1, q.y0, q.u1, q.v0, c},
                        {q.x1, q.y1, q.u1, q.v1, c}, {q.x0, q.y1, q.u0, q.v1, c});
        }
        baseline -= lh;
    }
}

unsigned InterfacePainter::Impl::sprite(const std::string& name) {
    if (auto it = sprites.find(name); it != sprites.end()) return it->second;
    SpriteLibrary& library = engine.service<SpriteLibrary>();
    SpriteImage image;
    if (const SpriteImage* found = library.find(name)) {
        image = *found;
    } else {
        if (warned.insert(name).second)
            engine.log().warning("interface: no picture for the sprite \"" + name +
                                 "\"; a placeholder stands in");
        image = SpriteLibrary::placeholder(name);
    }
    // Sprite rows run from the bottom, as the quads' v does.
    const unsigned tex = UiBatch::makeTexture(image.width, image.height, image.rgba.data(), true, true);
    sprites[name] = tex;
    return tex;
}

unsigned InterfacePainter::Impl::rawTexture(const std::shared_ptr<Texture>& t) {
    for (auto it = rawTextures.begin(); it != rawTextures.end();) {
        if (it->second.source.expired()) {
            UiBatch::freeTexture(it->second.texture);
            it = rawTextures.erase(it);
        } else {
            ++it;
        }
    }
    if (t->width <= 0 || t->height <= 0 ||
        t->rgb.size() < static_cast<std::size_t>(t->width) * t->height * 3)
        return white;
    // Uploaded every frame it is shown: a photo or a map view may change at any time, and
    // one or two raw images are on the screen at most. Its rows go up bottom first, as the
    // quads' v runs.
    Raw& raw = rawTextures[t.get()];
    const auto w = static_cast<std::size_t>(t->width), h = static_cast<std::size_t>(t->height);
    raw.rows.resize(w * h * 3);
    for (std::size_t y = 0; y < h; ++y)
        std::memcpy(raw.rows.data() + y * w * 3, t->rgb.data() + (h - 1 - y) * w * 3, w * 3);
    if (raw.texture && (raw.width != t->width || raw.height != t->height)) {
        UiBatch::freeTexture(raw.texture);
        raw.texture = 0;
    }
    if (!raw.texture) {
        std::vector<std::uint8_t> rgba(w * h * 4, 255);
        for (std::size_t i = 0; i < w * h; ++i)
            std::memcpy(rgba.data() + 4 * i, raw.rows.data() + 3 * i, 3);
        raw.texture = UiBatch::makeTexture(t->width, t->height, rgba.data(), true);
        raw.source = t;
        raw.width = t->width, raw.height = t->height;
    } else {
        UiBatch::updateRgbTexture(raw.texture, t->width, t->height, raw.rows.data());
    }
    return raw.texture;
}

void InterfacePainter::Impl::drawWidget(const InterfaceLayout::Placed& p) {
    SceneObject& o = *p.object;
    auto* image = o.getComponent<Image>();
    auto* button = o.getComponent<Button>();
    auto* raw = o.getComponent<RawImage>();
    auto* slider = o.getComponent<Slider>();
    auto* field = o.getComponent<InputField>();
    auto* label = o.getComponent<Text>();
    auto* touch = o.getComponent<TouchControl>();
    UiRect r = p.rect;
    const bool pressed = input.pressedButton() == &o ||
                         (touch && input.heldControl() == &o &&
                          touch->role != TouchControl::Role::SteeringWheel);
    const bool greyed = (button && !button->interactable) || (field && !field->interactable);
    const float radius = 22 * s;
    const bool fullScreen = r.width() >= layout.width() && r.height() >= layout.height();

    if (pressed) r = {r.x0, r.y0 - 4 * s, r.x1, r.y1 - 4 * s};
    UiRect imageRect = r;
    // Small icon buttons and the driving controls say what they do by their picture alone.
    const bool pictureOnly = iconOnly(r) || touch;

    if (image && image->enabled) {
        Color c = image->color;
        if (greyed) c = grey(c);
        if (pressed) c = scaled(c, 0.78f);
        if (!image->sprite.empty()) {
            // A widget turned about the screen's normal (the spin wheel) is turned by the
            // layout; the driving controls turn their picture alone.
            float angle = 0;
            const VehicleKit* vehicles = engine.findService<VehicleKit>();
            const VehicleController* bus = vehicles ? vehicles->activePlayerVehicle() : nullptr;
            const float steering = bus ? bus->playerSteering() : engine.input().drive().steer;
            // The wheel shows the steering the bus is given, whether by this wheel, the
            // keys or a pad, as it comes in; while dragged it follows the pointer.
            if (touch && touch->role == TouchControl::Role::SteeringWheel)
                angle = input.heldControl() == &o ? input.wheelAngle()
                                                  : -steering * InterfaceInput::kWheelLock;
            if (touch && touch->role == TouchControl::Role::Tilt) angle = -steering * 0.5f;
            // Sprites keep their shape inside their place; a captioned button keeps a band
            // at the bottom for its caption.
            UiRect box = r;
            if (button && label && !label->text().empty() && !pictureOnly)
                box.y0 += std::min(r.height() * 0.28f, 70 * s);
            const SpriteImage* info = engine.service<SpriteLibrary>().find(image->sprite);
            const float aspect =
                info && info->height > 0 ? static_cast<float>(info->width) / info->height : 1;
            float w = box.width(), h = box.height();
            if (w > h * aspect) w = h * aspect; else h = w / aspect;
            imageRect = {box.centerX() - w / 2, box.centerY() - h / 2, box.centerX() + w / 2,
                         box.centerY() + h / 2};
            // A card (a button with a picture and its caption) sits on a dark backing; an
            // icon is its own button.
            if (button && !pictureOnly)
                rounded(r, radius, withAlpha({0, 0, 0, 1}, 0.35f * c.a), withAlpha({0, 0, 0, 1}, 0.2f * c.a));
            picture(sprite(image->sprite), imageRect, c, image->fillAmount, angle);
        } else if (c.a > 0) {
            const float rad = fullScreen ? 0 : radius;
            if (button && !pressed) {
                rounded({r.x0, r.y0 - 6 * s, r.x1, r.y1 - 6 * s}, rad, {0, 0, 0, 0.35f * c.a},
                        {0, 0, 0, 0.35f * c.a});
            }
            const Color top = button ? mix(c, {1, 1, 1, c.a}, 0.25f) : c;
            const Color bottom = button ? scaled(c, 0.85f) : c;
            if (image->fillAmount < 1) {
                const float f = std::clamp(std::isnan(image->fillAmount) ? 0.0f : image->fillAmount, 0.0f, 1.0f);
                rounded({r.x0, r.y0, r.x0 + r.width() * f, r.y1}, rad, bottom, top);
            } else {
                rounded(r, rad, bottom, top);
            }
        }
    } else if (button) {
        rounded(r, radius, {0.85f, 0.85f, 0.88f, 1}, {0.97f, 0.97f, 1, 1});
    }

    if (raw && raw->enabled && raw->texture) {
        // The part shown; its rows go up bottom first, so v counts from its bottom row.
        const RawImage::UvRect& uv = raw->uvRect;
        const float u0 = uv.x, u1 = uv.x + uv.width, v0 = 1 - uv.y - uv.height, v1 = 1 - uv.y;
        const Color c = raw->color;
        quad(rawTexture(raw->texture), {r.x0, r.y0, u0, v0, c}, {r.x1, r.y0, u1, v0, c},
             {r.x1, r.y1, u1, v1, c}, {r.x0, r.y1, u0, v1, c});
    }

    if (slider) {
        const float lo = slider->minValue, hi = slider->maxValue;
        const float v = slider->value;
        const float t = hi != lo ? std::clamp((v - std::min(lo, hi)) / std::abs(hi - lo), 0.0f, 1.0f) : 0;
        const float th = std::min(r.height() * 0.4f, 28 * s);
        const UiRect track{r.x0 + th, r.centerY() - th / 2, r.x1 - th, r.centerY() + th / 2};
        rounded(track, th / 2, {0.12f, 0.12f, 0.16f, 0.9f}, {0.2f, 0.2f, 0.25f, 0.9f});
        const float fx = track.x0 + track.width() * t;
        if (t > 0) rounded({track.x0, track.y0, fx, track.y1}, th / 2, {0.2f, 0.7f, 0.3f, 1}, {0.4f, 0.9f, 0.45f, 1});
        const float k = th * 0.9f;
        // Only a bar the player can move has a knob to hold.
        if (slider->interactable)
            rounded({fx - k, r.centerY() - k, fx + k, r.centerY() + k}, k, {0.85f, 0.85f, 0.85f, 1}, {1, 1, 1, 1});
    }

    if (field) {
        if (!image || !image->enabled) rounded(r, radius * 0.6f, {0.95f, 0.95f, 0.95f, 1}, {1, 1, 1, 1});
        const bool focused = input.focusedField() == &o;
        if (focused) {
            // A ring round the field that has the keyboard.
            const float k = 4 * s;
            rounded({r.x0 - k, r.y0 - k, r.x1 + k, r.y1 + k}, radius * 0.6f + k, {0.2f, 0.55f, 1, 0.8f}, {0.2f, 0.55f, 1, 0.8f});
            rounded(r, radius * 0.6f, {0.95f, 0.95f, 0.95f, 1}, {1, 1, 1, 1});
        }
        const float size = std::min(r.height() * 0.5f, 44 * s);
        const Color ink = greyed ? Color{0.5f, 0.5f, 0.5f, 1} : Color{0.1f, 0.1f, 0.12f, 1};
        if (field->text().empty() && !field->placeholder.empty())
            text(r, field->placeholder, Color{0.55f, 0.55f, 0.58f, 1}, size, true);
        else
            text(r, field->text(), ink, size, true);
        const bool caretOn = std::fmod(engine.clock().realtime(), 1.0) < 0.6;
        if (focused && caretOn && font) {
            const float x = r.x0 + 16 * s + atlas.width(field->text(), fitSize(r, field->text(), size));
            solid({x + 2 * s, r.centerY() - size * 0.55f, x + 5 * s, r.centerY() + size * 0.55f}, ink);
        }
    }

    UiRect box;
    float size = 0;
    if (labelBox(o, r, box, size)) {
        Color c = label->color;
        if (greyed) c = {0.16f, 0.16f, 0.16f, c.a};  // dark enough to read on the grey
        if (button && image && !image->sprite.empty()) c = {1, 1, 1, 1};
        text(box, label->text(), c, size);
    }
}

bool InterfacePainter::Impl::labelBox(const SceneObject& o, const UiRect& r, UiRect& box,
                                      float& size) const {
    const auto* label = o.getComponent<Text>();
    if (!label || label->text().empty() || o.getComponent<InputField>()) return false;
    const auto* image = o.getComponent<Image>();
    const bool button = o.getComponent<Button>() != nullptr;
    // A captioned card keeps its caption in a band at its foot; an icon shows no caption.
    const bool band = button && image && !image->sprite.empty();
    box = r;
    if (band) {
        if (iconOnly(r) || o.getComponent<TouchControl>()) return false;
        box = {r.x0, r.y0, r.x1, r.y0 + std::min(r.height() * 0.28f, 70 * s)};
    }
    size = band ? box.height() * 0.62f
           : button ? std::min(box.height() * 0.42f, 46 * s)
                    : std::min(box.height() * 0.62f, 48 * s);
    return true;
}

void InterfacePainter::Impl::drawAds(int w, int h) {
    const MobileAds* ads = engine.findService<MobileAds>();
    const FullScreenAd* up = ads ? ads->fullScreenAd() : nullptr;
    if (up != ad) {
        ad = up;
        adSince = engine.clock().realtime();
        adPressed = false;
    }
    const UiRect screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
    if (ads) {
        for (const ShownBanner& b : ads->shownBanners()) {
            const float bw = b.size.width == AdSize::kFullWidth
                                 ? screen.width()
                                 : static_cast<float>(b.size.width) * kDpToReference * s;
            const float bh = static_cast<float>(b.size.height) * kDpToReference * s;
            const bool top = b.position == AdPosition::Top || b.position == AdPosition::TopLeft ||
                             b.position == AdPosition::TopRight;
            const bool bottom = b.position == AdPosition::Bottom ||
                                b.position == AdPosition::BottomLeft ||
                                b.position == AdPosition::BottomRight;
            const bool leftSide = b.position == AdPosition::TopLeft || b.position == AdPosition::BottomLeft;
            const bool rightSide = b.position == AdPosition::TopRight || b.position == AdPosition::BottomRight;
            const float x0 = leftSide ? 0 : rightSide ? screen.x1 - bw : screen.centerX() - bw / 2;
            const float y0 = top ? screen.y1 - bh : bottom ? 0 : screen.centerY() - bh / 2;
            const UiRect r{x0, y0, x0 + bw, y0 + bh};
            rounded(r, 0, {0.9f, 0.92f, 0.95f, 1}, {1, 1, 1, 1});
            solid({r.x0, r.y0, r.x0 + 2 * s, r.y1}, {0.6f, 0.6f, 0.65f, 1});
            solid({r.x1 - 2 * s, r.y0, r.x1, r.y1}, {0.6f, 0.6f, 0.65f, 1});
            const UiRect badge{r.x0 + 8 * s, r.y1 - 44 * s, r.x0 + 68 * s, r.y1 - 8 * s};
            rounded(badge, 6 * s, {0.98f, 0.75f, 0.1f, 1}, {1, 0.82f, 0.2f, 1});
            text(badge, "Ad", {0.1f, 0.1f, 0.1f, 1}, 28 * s);
            text({r.x0 + 76 * s, r.y0, r.x1 - 8 * s, r.y1}, "Test ad · " + b.size.describe(),
                 {0.15f, 0.15f, 0.2f, 1}, std::min(bh * 0.45f, 44 * s));
        }
    }
    if (!ad) return;
    // The full-screen ad covers everything, the game's own panels included.
    solid(screen, {0.05f, 0.06f, 0.1f, 1});
    rounded({screen.x0, screen.y0, screen.x1, screen.y1}, 0, {0.1f, 0.2f, 0.45f, 1}, {0.3f, 0.15f, 0.4f, 1});
    const float cx = screen.centerX(), cy = screen.centerY();
    text({cx - 700 * s, cy + 80 * s, cx + 700 * s, cy + 260 * s}, "Test ad", {1, 1, 1, 1}, 110 * s);
    text({cx - 700 * s, cy - 40 * s, cx + 700 * s, cy + 70 * s},
         std::string(adFormatName(ad->format())), {0.85f, 0.88f, 1, 1}, 64 * s);
    const UiRect install{cx - 260 * s, cy - 250 * s, cx + 260 * s, cy - 110 * s};
    rounded({install.x0, install.y0 - 6 * s, install.x1, install.y1 - 6 * s}, 40 * s, {0, 0, 0, 0.4f}, {0, 0, 0, 0.4f});
    rounded(install, 40 * s, adPressed ? Color{0.1f, 0.5f, 0.2f, 1} : Color{0.15f, 0.65f, 0.3f, 1},
            {0.35f, 0.85f, 0.45f, 1});
    text(install, "Install", {1, 1, 1, 1}, 56 * s);
    rounded({screen.x0 + 24 * s, screen.y1 - 84 * s, screen.x0 + 124 * s, screen.y1 - 24 * s}, 10 * s,
            {0.98f, 0.75f, 0.1f, 1}, {1, 0.82f, 0.2f, 1});
    text({screen.x0 + 24 * s, screen.y1 - 84 * s, screen.x0 + 124 * s, screen.y1 - 24 * s}, "Ad",
         {0.1f, 0.1f, 0.1f, 1}, 36 * s);
    // The countdown in the corner; once the time is up it is the close button, and the
    // network takes the ad down as the player closes it.
    const double watch = sdkSettings(engine).of(ad->format()).watch;
    const double left = watch - (engine.clock().realtime() - adSince);
    const UiRect corner{screen.x1 - 124 * s, screen.y1 - 124 * s, screen.x1 - 24 * s, screen.y1 - 24 * s};
    rounded(corner, 50 * s, {0, 0, 0, 0.55f}, {0, 0, 0, 0.55f});
    if (left > 0) {
        text(corner, std::to_string(static_cast<int>(std::ceil(left))), {1, 1, 1, 1}, 52 * s);
    } else {
        text(corner, "\u2715", {1, 1, 1, 1}, 56 * s);
    }
}

void InterfacePainter::Impl::draw(int w, int h) {
    layout.update(engine, static_cast<float>(w), static_cast<float>(h));
    s = layout.scale();
    batch->begin(w, h);
    for (const auto& p : layout.widgets()) {
        if (p.depth == 0 && !p.object->getComponent<Image>()) continue;
        turn = p.turn;
        drawWidget(p);
    }
    turn = {};
    drawAds(w, h);
    batch->end();
}

InterfacePainter::InterfacePainter(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
InterfacePainter::~InterfacePainter() = default;

void InterfacePainter::paint(int framebufferWidth, int framebufferHeight) {
    if (framebufferWidth <= 0 || framebufferHeight <= 0) return;
    if (!impl_->batch) impl_->setUp();
    if (!impl_->batch->ready()) return;
    impl_->draw(framebufferWidth, framebufferHeight);
}

void InterfacePainter::pointer(bool down, float x, float y) {
    Impl& m = *impl_;
    const MobileAds* ads = m.engine.findService<MobileAds>();
    if (ads && ads->fullScreenAd()) {
        // The ad has the screen: a tap on it is a tap on the ad, and nothing reaches the game.
        if (down) m.adPressed = true;
        if (!down && m.adPressed) {
            m.adPressed = false;
            m.engine.queueHostEvent([&engine = m.engine] {
                if (auto* sdk = engine.findService<MobileAds>()) sdk->clickFullScreenAd();
            });
        }
        return;
    }
    m.input.pointer(m.layout, down, x, y);
}

void InterfacePainter::typeText(std::string_view utf8) { impl_->input.typeText(utf8); }
void InterfacePainter::key(Key key) { impl_->input.key(key); }
bool InterfacePainter::wantsKeyboard() const { return impl_->input.focusedField() != nullptr; }
const InterfaceLayout& InterfacePainter::layout() const { return impl_->layout; }

std::optional<InterfacePainter::DrawnText> InterfacePainter::drawnText(const SceneObject& o) const {
    const Impl& m = *impl_;
    const auto* placed = m.layout.find(o);
    UiRect box;
    float size = 0;
    if (!placed || !m.font || !m.labelBox(o, placed->rect, box, size)) return std::nullopt;
    const std::string& utf8 = o.getComponent<Text>()->text();
    DrawnText drawn;
    drawn.size = m.fitSize(box, utf8, size);
    const float pad = std::min(box.width(), box.height()) * 0.12f;
    const auto lines = wrapText(m.atlas, utf8, drawn.size, box.width() - 2 * pad);
    float widest = 0;
    for (const auto& l : lines) widest = std::max(widest, m.atlas.width(l, drawn.size));
    drawn.fits = static_cast<float>(lines.size()) * m.atlas.lineHeight(drawn.size) <= box.height() &&
                 widest <= box.width() - pad;
    return drawn;
}

}  // namespace bd
