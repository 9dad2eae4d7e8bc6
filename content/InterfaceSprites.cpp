/*
 * Draws the interface's pictures from simple shapes and registers each under a name in the
 * engine's sprite library. Every drawing function gets a canvas whose coordinates are fractions of
 * the picture, with x running right and y running up from the bottom left corner, so one function
 * fits any pixel size. Shapes cover what was drawn before them, and many pictures depend on that
 * order to cut crescents, frame windows or hide seams. The drawing functions keep no state between
 * calls. addInterfaceSprites ties them to names and sizes, and where one function serves several
 * pictures it passes a number, a flag or the name itself to choose among them.
 */
#include "content/InterfaceSprites.h"

#include <array>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/SpriteLibrary.h"

namespace bd {

namespace {

constexpr float kPi = 3.14159265358979f;
using C = SpriteCanvas;

// A palette shared by many pictures, so changing one value recolours all its users. kInk is a dark
// grey, not pure black, and also serves as the top band of flag 4.
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kInk{0.12f, 0.12f, 0.15f, 1};
constexpr Color kYellow{0.98f, 0.76f, 0.18f, 1};
constexpr Color kRed{0.86f, 0.2f, 0.2f, 1};
constexpr Color kGreen{0.2f, 0.7f, 0.3f, 1};
constexpr Color kBlue{0.2f, 0.45f, 0.85f, 1};
constexpr Color kSky{0.45f, 0.72f, 0.95f, 1};

// A side view of a bus, in the box given: body, windows, door and wheels.
void bus(C& c, float x0, float y0, float x1, float y1, Color body) {
    const float w = x1 - x0, h = y1 - y0;
    c.rect(x0, y0 + h * 0.18f, x1, y1, body, h * 0.12f);
    // The windows start every 0.15 of the width and are 0.12 wide. The last spans 0.66 to 0.78,
    // which leaves a gap before the door at 0.82; a sixth would run into the door.
    for (int i = 0; i < 5; ++i) {
        const float wx = x0 + w * (0.06f + 0.15f * static_cast<float>(i));
        c.rect(wx, y0 + h * 0.55f, wx + w * 0.12f, y0 + h * 0.88f, {0.75f, 0.9f, 1, 1}, h * 0.04f);
    }
    c.rect(x0 + w * 0.82f, y0 + h * 0.25f, x0 + w * 0.94f, y0 + h * 0.88f, {0.75f, 0.9f, 1, 1}, h * 0.04f);
    c.rect(x0, y0 + h * 0.4f, x1, y0 + h * 0.47f, kWhite);
    // The wheels are centred on the body's lower edge, 0.18 of the height up. With a radius of
    // 0.17 they end just above y0, so y0 is in effect the ground the bus stands on. They come last
    // to cover the body.
    for (float cx : {x0 + w * 0.2f, x0 + w * 0.78f}) {
        c.circle(cx, y0 + h * 0.18f, h * 0.17f, kInk);
        c.circle(cx, y0 + h * 0.18f, h * 0.08f, {0.7f, 0.7f, 0.7f, 1});
    }
}

void studioLogo(C& c) {
    c.fill({0.05f, 0.07f, 0.12f, 1});
    c.circle(0.5f, 0.56f, 0.2f, {0.98f, 0.6f, 0.15f, 1});
    c.ring(0.5f, 0.56f, 0.26f, 0.02f, {1, 0.8f, 0.4f, 1});
    // A steering wheel in the sun.
    c.ring(0.5f, 0.56f, 0.12f, 0.03f, kWhite);
    // Spokes to the rim: 0.12 of the height is 0.0675 of this picture's width.
    c.line(0.4325f, 0.56f, 0.5675f, 0.56f, 0.03f, kWhite);
    // The vertical spoke needs no conversion: 0.56 down to 0.44 is already 0.12 of the height.
    c.line(0.5f, 0.56f, 0.5f, 0.44f, 0.03f, kWhite);
}

void gameArt(C& c) {
    c.rect(0, 0.35f, 1, 1, kSky);
    c.circle(0.82f, 0.8f, 0.07f, {1, 0.9f, 0.4f, 1});
    c.triangle(0, 0.35f, 0.3f, 0.75f, 0.6f, 0.35f, {0.35f, 0.55f, 0.4f, 1});
    // The right hill runs on to 1.1, past the picture's edge, so its slope is cut by the border
    // instead of ending inside the view.
    c.triangle(0.4f, 0.35f, 0.75f, 0.68f, 1.1f, 0.35f, {0.3f, 0.5f, 0.35f, 1});
    // The road reaches up to 0.36 while sky and hills start at 0.35; the small overlap leaves no
    // gap between them.
    c.rect(0, 0, 1, 0.36f, {0.3f, 0.3f, 0.33f, 1});
    for (int i = 0; i < 6; ++i) {
        const float x = 0.04f + 0.17f * static_cast<float>(i);
        c.rect(x, 0.16f, x + 0.09f, 0.19f, kWhite);
    }
    bus(c, 0.22f, 0.2f, 0.78f, 0.62f, kYellow);
}

// Alpha is kept, so a darker shade stays as opaque as its source. Nothing is clamped: a k above 1
// can push a channel past 1. With k 0.7, the red 0.2 of kBlue becomes 0.14.
Color scaledColor(Color x, float k) { return {x.r * k, x.g * k, x.b * k, x.a}; }

// The three tables are read at the same index, so one column of them makes one person. i must not
// be negative; from 6 on the colours repeat.
void avatar(C& c, int i) {
    const std::array<Color, 6> backs = {{kBlue, kGreen, kRed, {0.55f, 0.35f, 0.8f, 1}, {0.95f, 0.55f, 0.2f, 1}, {0.2f, 0.65f, 0.7f, 1}}};
    const std::array<Color, 6> skins = {{{0.96f, 0.8f, 0.66f, 1}, {0.76f, 0.57f, 0.42f, 1}, {0.55f, 0.38f, 0.26f, 1},
                                         {0.93f, 0.75f, 0.6f, 1}, {0.65f, 0.47f, 0.33f, 1}, {0.88f, 0.7f, 0.55f, 1}}};
    const std::array<Color, 6> hair = {{kInk, {0.45f, 0.25f, 0.1f, 1}, {0.1f, 0.08f, 0.05f, 1},
                                        {0.85f, 0.65f, 0.25f, 1}, {0.3f, 0.15f, 0.05f, 1}, {0.6f, 0.6f, 0.6f, 1}}};
    const auto k = static_cast<std::size_t>(i % 6);
    c.circle(0.5f, 0.5f, 0.5f, backs[k]);
    // The shoulders take a darker shade of the backdrop. They are drawn before the head, which
    // then covers their top.
    c.circle(0.5f, 0.05f, 0.36f, scaledColor(backs[k], 0.7f));
    c.circle(0.5f, 0.56f, 0.24f, hair[k]);
    c.circle(0.5f, 0.52f, 0.2f, skins[k]);
    if (i % 2 == 1) c.rect(0.27f, 0.28f, 0.73f, 0.55f, hair[k], 0.1f);  // long hair
    // The face is painted a second time because the long hair is a solid block laid across the
    // first one. Without this the odd-numbered avatars would have hair where the face belongs.
    c.circle(0.5f, 0.5f, 0.19f, skins[k]);
    c.circle(0.43f, 0.53f, 0.025f, kInk);
    c.circle(0.57f, 0.53f, 0.025f, kInk);
    c.line(0.44f, 0.43f, 0.56f, 0.43f, 0.02f, {0.6f, 0.2f, 0.2f, 1});
    // A driver's cap.
    c.rect(0.3f, 0.66f, 0.7f, 0.74f, {0.15f, 0.2f, 0.4f, 1}, 0.03f);
}

// Any number outside 0 to 4 gets the striped flag. The crescents are a white disc partly covered
// by a second disc, which must have exactly the field's colour or it shows up as a disc of its
// own. The stars are plain small discs.
void flag(C& c, int i) {
    switch (i) {
        case 0:  // white band at the hoist, green field, crescent and star
            c.rect(0, 0, 1, 1, {0.0f, 0.4f, 0.2f, 1});
            c.rect(0, 0, 0.25f, 1, kWhite);
            c.circle(0.62f, 0.5f, 0.25f, kWhite);
            c.circle(0.68f, 0.56f, 0.22f, {0.0f, 0.4f, 0.2f, 1});
            c.circle(0.78f, 0.66f, 0.05f, kWhite);
            break;
        case 1:  // red field, crescent and star
            c.rect(0, 0, 1, 1, {0.89f, 0.04f, 0.09f, 1});
            c.circle(0.4f, 0.5f, 0.25f, kWhite);
            c.circle(0.46f, 0.5f, 0.2f, {0.89f, 0.04f, 0.09f, 1});
            c.circle(0.66f, 0.5f, 0.07f, kWhite);
            break;
        case 2:  // green field, yellow diamond, blue globe
            c.rect(0, 0, 1, 1, {0.0f, 0.6f, 0.25f, 1});
            // The diamond is two triangles sharing the level line at 0.5, one reaching up to 0.9
            // and the other down to 0.1.
            c.triangle(0.08f, 0.5f, 0.5f, 0.9f, 0.92f, 0.5f, {1, 0.87f, 0, 1});
            c.triangle(0.08f, 0.5f, 0.92f, 0.5f, 0.5f, 0.1f, {1, 0.87f, 0, 1});
            c.circle(0.5f, 0.5f, 0.22f, {0.0f, 0.15f, 0.5f, 1});
            break;
        case 3:  // saffron, white, green, the wheel
            c.rect(0, 0.667f, 1, 1, {1, 0.6f, 0.2f, 1});
            c.rect(0, 0.333f, 1, 0.667f, kWhite);
            c.rect(0, 0, 1, 0.333f, {0.07f, 0.53f, 0.03f, 1});
            c.ring(0.5f, 0.5f, 0.12f, 0.02f, {0, 0, 0.5f, 1});
            break;
        case 4:  // black, red, gold
            c.rect(0, 0.667f, 1, 1, kInk);
            c.rect(0, 0.333f, 1, 0.667f, {0.87f, 0, 0, 1});
            c.rect(0, 0, 1, 0.333f, {1, 0.8f, 0, 1});
            break;
        default:  // stripes and a starred canton
            // The height is split into thirteenths and every other one is painted, starting at the
            // bottom. Dividing by 6.5 steps two thirteenths at a time: s = 1 starts at 2/13, and s
            // = 6 covers 12/13 to 1.
            for (int s = 0; s < 7; ++s) {
                const float y = static_cast<float>(s) / 6.5f;
                c.rect(0, y, 1, y + 1 / 13.0f, {0.7f, 0.13f, 0.2f, 1});
            }
            // The canton comes after the stripes to cover their left ends. Its lower edge at 0.46
            // nearly meets the bottom of the fourth red stripe, 6/13 or about 0.4615.
            c.rect(0, 0.46f, 0.42f, 1, {0.24f, 0.23f, 0.43f, 1});
            // Two rows of stars, five and four. The row term is worked out in integers from left
            // to right: s = 3 gives 3 / 5 * 2 = 0, so y is 0.55, and s = 7 gives 1 * 2 = 2, so y
            // is 0.73.
            for (int s = 0; s < 9; ++s)
                c.circle(0.05f + 0.08f * static_cast<float>(s % 5), 0.55f + 0.09f * static_cast<float>(s / 5 * 2 % 5), 0.015f, kWhite);
            break;
    }
}

// The colour wraps after four, but the yellow disc is tied to i itself: badge 7 would get the
// colour of badge 3 without its disc. i must not be negative.
void badge(C& c, int i) {
    const std::array<Color, 4> colours = {{kBlue, {0.45f, 0.3f, 0.2f, 1}, kGreen, {0.55f, 0.2f, 0.6f, 1}}};
    const Color k = colours[static_cast<std::size_t>(i % 4)];
    // A shield with a bus front on it.
    c.rect(0.15f, 0.35f, 0.85f, 0.95f, k, 0.08f);
    // The point of the shield starts at 0.4, above the block's lower edge at 0.35, so the two
    // overlap and leave no seam.
    c.triangle(0.15f, 0.4f, 0.85f, 0.4f, 0.5f, 0.03f, k);
    c.rect(0.3f, 0.4f, 0.7f, 0.8f, kWhite, 0.06f);
    c.rect(0.35f, 0.6f, 0.65f, 0.75f, k, 0.03f);
    c.circle(0.38f, 0.47f, 0.04f, k);
    c.circle(0.62f, 0.47f, 0.04f, k);
    if (i == 3) c.circle(0.5f, 0.22f, 0.07f, kYellow);
}

// The two strokes share the point (0.43, 0.34); move it in both lines or the tick comes apart.
void tick(C& c) {
    c.circle(0.5f, 0.5f, 0.48f, kGreen);
    c.line(0.27f, 0.52f, 0.43f, 0.34f, 0.1f, kWhite);
    c.line(0.43f, 0.34f, 0.74f, 0.68f, 0.1f, kWhite);
}

void spinWheel(C& c) {
    const std::array<Color, 8> k = {{kRed, kYellow, kBlue, kGreen, {0.95f, 0.5f, 0.15f, 1}, {0.55f, 0.3f, 0.8f, 1}, {0.15f, 0.7f, 0.75f, 1}, {0.9f, 0.3f, 0.6f, 1}}};
    c.circle(0.5f, 0.5f, 0.5f, {0.35f, 0.2f, 0.1f, 1});
    // Segment k counterclockwise from the top: the wheel turns clockwise, so that is the
    // segment the pointer shows after a turn of k to k + 1 eighths.
    for (int s = 0; s < 8; ++s) {
        // Angles grow counterclockwise from the right, so pi / 2 is the top. Segment 0 spans 90 to
        // 135 degrees, and segment 7 spans 405 to 450, which closes the circle at the top again.
        // The angles are passed on without being wrapped at 360.
        const float from = kPi / 2 + static_cast<float>(s) * kPi / 4;
        c.sector(0.5f, 0.5f, 0.45f, from, from + kPi / 4, k[static_cast<std::size_t>(s)]);
    }
    for (int s = 0; s < 16; ++s) {
        const float a = static_cast<float>(s) * kPi / 8;
        // The studs sit at 0.475, midway across the brown rim between the segments' edge at 0.45
        // and the disc's edge at 0.5. A radius of 0.015 keeps them inside it.
        c.circle(0.5f + 0.475f * std::cos(a), 0.5f + 0.475f * std::sin(a), 0.015f, {1, 0.95f, 0.6f, 1});
    }
    c.circle(0.5f, 0.5f, 0.08f, kWhite);
    c.circle(0.5f, 0.5f, 0.04f, kYellow);
}

void pointer(C& c) {
    c.triangle(0.15f, 0.85f, 0.85f, 0.85f, 0.5f, 0.05f, kRed);
    c.circle(0.5f, 0.8f, 0.18f, kRed);
    c.circle(0.5f, 0.8f, 0.08f, kWhite);
}

// The bus on the map: an arrow pointing the way it heads (up), a head on a stem, which
// reads its way at a glance even when small. A dart's notch was read as its point, and a
// plain triangle, nearly as wide as long, was read as pointing any of three ways.
void mapBus(C& c) {
    // The dark arrow is a slightly larger copy that leaves an outline round the white one. Both
    // dark shapes must come before both white ones: the dark stem reaches 0.56 and would cut into
    // the white head, whose base is at 0.55.
    const Color edge{0.1f, 0.1f, 0.12f, 1};
    c.triangle(0.5f, 0.99f, 0.16f, 0.5f, 0.84f, 0.5f, edge);
    c.rect(0.36f, 0.02f, 0.64f, 0.56f, edge);
    c.triangle(0.5f, 0.89f, 0.25f, 0.55f, 0.75f, 0.55f, kWhite);
    c.rect(0.44f, 0.08f, 0.56f, 0.58f, kWhite);
}

// The rays run from 1.3 to 1.7 radii at every 45 degrees, leaving a gap round the disc. The same r
// is used along x and y, so the ring of rays is round only in a square picture such as the weather
// cards.
void sun(C& c, float x, float y, float r) {
    c.circle(x, y, r, {1, 0.85f, 0.2f, 1});
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * kPi / 4;
        c.line(x + r * 1.3f * std::cos(a), y + r * 1.3f * std::sin(a), x + r * 1.7f * std::cos(a),
               y + r * 1.7f * std::sin(a), r * 0.25f, {1, 0.85f, 0.2f, 1});
    }
}

// The block gives the cloud a flat base. Its lower edge at 0.8 r below y is also where the two
// side discs end, so nothing hangs beneath it.
void cloud(C& c, float x, float y, float r, Color k) {
    c.circle(x - r, y, r * 0.8f, k);
    c.circle(x, y + r * 0.4f, r, k);
    c.circle(x + r, y, r * 0.8f, k);
    c.rect(x - r, y - r * 0.8f, x + r, y, k);
}

// kind has to be 0 to 3. It indexes the sky colours before the switch is reached, so the default
// case does not catch other numbers.
void weather(C& c, int kind) {
    const std::array<Color, 4> skies = {{kSky, {0.08f, 0.1f, 0.25f, 1}, {0.45f, 0.5f, 0.58f, 1}, {0.75f, 0.82f, 0.9f, 1}}};
    c.rect(0, 0, 1, 1, skies[static_cast<std::size_t>(kind)], 0.06f);
    c.rect(0, 0, 1, 0.25f, kind == 3 ? kWhite : Color{0.35f, 0.6f, 0.35f, 1}, 0.06f);
    switch (kind) {
        case 0: sun(c, 0.5f, 0.62f, 0.14f); break;
        case 1:
            c.circle(0.55f, 0.62f, 0.16f, {0.95f, 0.95f, 0.8f, 1});
            // The moon becomes a crescent by covering part of it with a disc of the night sky's
            // own colour, hence skies[1] and not a separate value.
            c.circle(0.62f, 0.68f, 0.14f, skies[1]);
            for (auto [x, y] : {std::pair{0.2f, 0.8f}, {0.3f, 0.5f}, {0.8f, 0.45f}, {0.75f, 0.85f}})
                c.circle(x, y, 0.012f, kWhite);
            break;
        case 2:
            cloud(c, 0.5f, 0.7f, 0.13f, {0.85f, 0.87f, 0.9f, 1});
            // Each streak leans 0.03 to the left as it falls, and every odd one sits 0.03 lower so
            // that the rain does not form a straight row. Streak 0 runs from (0.25, 0.5) to (0.22,
            // 0.4), streak 1 from (0.33, 0.47) to (0.3, 0.37).
            for (int i = 0; i < 7; ++i) {
                const float x = 0.25f + 0.08f * static_cast<float>(i);
                c.line(x, 0.5f - 0.03f * static_cast<float>(i % 2), x - 0.03f, 0.4f - 0.03f * static_cast<float>(i % 2), 0.015f, {0.3f, 0.5f, 0.95f, 1});
            }
            break;
        default:
            cloud(c, 0.5f, 0.72f, 0.12f, kWhite);
            for (int i = 0; i < 9; ++i) {
                // i % 3 spreads the flakes over three heights, 0.32, 0.42 and 0.52, which lie
                // between the white ground and the cloud.
                const float x = 0.18f + 0.08f * static_cast<float>(i), y = 0.32f + 0.1f * static_cast<float>(i % 3);
                c.line(x - 0.02f, y, x + 0.02f, y, 0.008f, kWhite);
                c.line(x, y - 0.02f, x, y + 0.02f, 0.008f, kWhite);
                c.circle(x, y, 0.012f, kWhite);
            }
            break;
    }
}

void modeCard(C& c, bool city) {
    c.rect(0, 0, 1, 1, city ? Color{0.35f, 0.6f, 0.9f, 1} : Color{0.95f, 0.7f, 0.45f, 1}, 0.06f);
    if (city) {
        for (int i = 0; i < 6; ++i) {
            const float x = 0.03f + 0.16f * static_cast<float>(i);
            // (i * 7) % 3 runs 0, 1, 2 and repeats, giving h of 0.45, 0.575 and 0.7. The roofs
            // therefore stand at 0.57, 0.645 and 0.72, a skyline that varies but is the same on
            // every run.
            const float h = 0.45f + 0.25f * static_cast<float>((i * 7) % 3) / 2;
            c.rect(x, 0.3f, x + 0.13f, 0.3f + h * 0.6f, {0.3f + 0.05f * static_cast<float>(i % 3), 0.32f, 0.42f, 1});
            for (int w = 0; w < 3; ++w)
                c.rect(x + 0.03f, 0.4f + 0.1f * static_cast<float>(w), x + 0.1f, 0.45f + 0.1f * static_cast<float>(w), {1, 0.9f, 0.5f, 1});
        }
        c.rect(0, 0, 1, 0.3f, {0.3f, 0.3f, 0.33f, 1}, 0.06f);
        bus(c, 0.2f, 0.08f, 0.8f, 0.42f, kYellow);
    } else {
        c.triangle(-0.1f, 0.3f, 0.35f, 0.85f, 0.8f, 0.3f, {0.5f, 0.4f, 0.3f, 1});
        c.triangle(0.3f, 0.85f, 0.35f, 0.85f, 0.42f, 0.75f, kWhite);
        c.triangle(0.4f, 0.3f, 0.75f, 0.7f, 1.1f, 0.3f, {0.45f, 0.35f, 0.25f, 1});
        c.rect(0, 0, 1, 0.3f, {0.55f, 0.42f, 0.28f, 1}, 0.06f);
        bus(c, 0.2f, 0.08f, 0.8f, 0.42f, {0.25f, 0.6f, 0.3f, 1});
    }
}

// The hub lies at the exact middle of a square picture, so it stays in place when the sprite is
// rotated about its centre.
void steeringWheel(C& c) {
    c.ring(0.5f, 0.5f, 0.42f, 0.12f, {0.15f, 0.15f, 0.17f, 0.95f});
    c.ring(0.5f, 0.5f, 0.42f, 0.04f, {0.3f, 0.3f, 0.33f, 0.95f});
    c.line(0.12f, 0.5f, 0.88f, 0.5f, 0.09f, {0.15f, 0.15f, 0.17f, 0.95f});
    c.line(0.5f, 0.5f, 0.5f, 0.1f, 0.09f, {0.15f, 0.15f, 0.17f, 0.95f});
    c.circle(0.5f, 0.5f, 0.13f, {0.2f, 0.2f, 0.22f, 1});
    c.circle(0.5f, 0.5f, 0.06f, kRed);
    // The top mark that shows how far the wheel is turned.
    c.rect(0.47f, 0.86f, 0.53f, 0.96f, kYellow, 0.01f);
}

// The proportions come from the size given at registration: the same fractions make an upright gas
// pedal at 128 by 192 and a wide brake at 160 by 128.
void pedal(C& c, bool gas) {
    c.rect(0.1f, 0.02f, 0.9f, 0.98f, {0.18f, 0.18f, 0.2f, 0.95f}, 0.12f);
    c.rect(0.18f, 0.1f, 0.82f, 0.9f, gas ? kGreen : kRed, 0.08f);
    for (int i = 0; i < 4; ++i) {
        const float y = 0.25f + 0.15f * static_cast<float>(i);
        // The treads are translucent black, so they darken the pad's own green or red and need no
        // colour per pedal.
        c.rect(0.26f, y, 0.74f, y + 0.05f, {0, 0, 0, 0.35f}, 0.02f);
    }
}

// The two arrows mirror each other, each x becoming 1 - x (0.25 and 0.75, 0.68 and 0.32). A change
// to one side has to be made to the other.
void arrow(C& c, bool left) {
    c.circle(0.5f, 0.5f, 0.47f, {0.12f, 0.12f, 0.15f, 0.8f});
    if (left) c.triangle(0.25f, 0.5f, 0.68f, 0.78f, 0.68f, 0.22f, kWhite);
    else c.triangle(0.75f, 0.5f, 0.32f, 0.78f, 0.32f, 0.22f, kWhite);
}

void phone(C& c) {
    c.rect(0.05f, 0.2f, 0.95f, 0.8f, {0.12f, 0.12f, 0.15f, 0.95f}, 0.08f);
    c.rect(0.1f, 0.25f, 0.9f, 0.75f, {0.35f, 0.6f, 0.9f, 1}, 0.04f);
    // The shaft runs from 0.3 to 0.7, a little way into both arrowheads, whose bases are at 0.32
    // and 0.68, so they join without a gap.
    c.line(0.3f, 0.5f, 0.7f, 0.5f, 0.04f, kWhite);
    c.triangle(0.2f, 0.5f, 0.32f, 0.6f, 0.32f, 0.4f, kWhite);
    c.triangle(0.8f, 0.5f, 0.68f, 0.6f, 0.68f, 0.4f, kWhite);
}

void roundIcon(C& c, Color back) {
    c.circle(0.5f, 0.5f, 0.48f, back);
    c.ring(0.5f, 0.5f, 0.46f, 0.03f, {1, 1, 1, 0.8f});
}

// The sprite's name selects the drawing. Mirror, music and lights are matched by prefix, which
// rfind with position 0 tests at the start of the name only, and the full name then adds what sets
// each variant apart. A name that matches no branch leaves the bare round plate.
void icon(C& c, const std::string& name) {
    const Color dark{0.12f, 0.12f, 0.15f, 0.85f};
    roundIcon(c, dark);
    if (name == "pause") {
        c.rect(0.36f, 0.3f, 0.45f, 0.7f, kWhite, 0.02f);
        c.rect(0.55f, 0.3f, 0.64f, 0.7f, kWhite, 0.02f);
    } else if (name == "horn") {
        c.triangle(0.25f, 0.5f, 0.65f, 0.75f, 0.65f, 0.25f, kYellow);
        c.rect(0.22f, 0.42f, 0.35f, 0.58f, kYellow);
        c.ring(0.66f, 0.5f, 0.12f, 0.03f, kWhite);
    } else if (name.rfind("mirror", 0) == 0) {
        c.rect(0.22f, 0.35f, 0.78f, 0.65f, {0.7f, 0.85f, 1, 1}, 0.12f);
        c.rect(0.25f, 0.38f, 0.75f, 0.62f, {0.45f, 0.65f, 0.9f, 1}, 0.1f);
        if (name == "mirror_left") c.triangle(0.1f, 0.5f, 0.2f, 0.58f, 0.2f, 0.42f, kWhite);
        if (name == "mirror_right") c.triangle(0.9f, 0.5f, 0.8f, 0.58f, 0.8f, 0.42f, kWhite);
        if (name == "mirror_interior") c.line(0.5f, 0.65f, 0.5f, 0.8f, 0.05f, kWhite);
    } else if (name.rfind("music", 0) == 0) {
        c.circle(0.38f, 0.33f, 0.08f, kWhite);
        c.circle(0.62f, 0.38f, 0.08f, kWhite);
        c.line(0.45f, 0.33f, 0.45f, 0.72f, 0.04f, kWhite);
        c.line(0.69f, 0.38f, 0.69f, 0.77f, 0.04f, kWhite);
        c.line(0.45f, 0.72f, 0.69f, 0.77f, 0.06f, kWhite);
        if (name == "music_off") c.line(0.22f, 0.22f, 0.78f, 0.78f, 0.06f, kRed);
    } else if (name.rfind("lights", 0) == 0) {
        // Only the exact name lights_on gives yellow beams; any other name with this prefix gets
        // grey ones.
        const Color beam = name == "lights_on" ? kYellow : Color{0.6f, 0.6f, 0.6f, 1};
        c.circle(0.4f, 0.5f, 0.16f, beam);
        for (int i = 0; i < 3; ++i) {
            const float y = 0.38f + 0.12f * static_cast<float>(i);
            c.line(0.6f, y, 0.78f, y, 0.04f, beam);
        }
        if (name == "lights_off") c.line(0.22f, 0.22f, 0.78f, 0.78f, 0.06f, kRed);
    } else if (name == "control_change") {
        c.ring(0.5f, 0.5f, 0.2f, 0.06f, kWhite);
        c.triangle(0.62f, 0.72f, 0.78f, 0.62f, 0.6f, 0.55f, kWhite);
        // This is the triangle above given a half turn about the centre: (0.62, 0.72) becomes
        // (0.38, 0.28).
        c.triangle(0.38f, 0.28f, 0.22f, 0.38f, 0.4f, 0.45f, kWhite);
    } else if (name == "skip") {
        c.triangle(0.28f, 0.7f, 0.28f, 0.3f, 0.52f, 0.5f, kWhite);
        c.triangle(0.5f, 0.7f, 0.5f, 0.3f, 0.74f, 0.5f, kWhite);
    }
}

void coin(C& c) {
    c.circle(0.5f, 0.5f, 0.46f, {0.85f, 0.6f, 0.1f, 1});
    c.circle(0.5f, 0.5f, 0.38f, {1, 0.82f, 0.25f, 1});
    c.rect(0.44f, 0.28f, 0.56f, 0.72f, {0.85f, 0.6f, 0.1f, 1}, 0.04f);
}

// Upper and lower part share the line at 0.62. The narrower, lighter triangle comes last, since it
// is a facet on top of the lower part.
void diamond(C& c) {
    c.triangle(0.1f, 0.62f, 0.9f, 0.62f, 0.5f, 0.08f, {0.3f, 0.75f, 0.95f, 1});
    c.triangle(0.1f, 0.62f, 0.9f, 0.62f, 0.5f, 0.92f, {0.6f, 0.9f, 1, 1});
    c.triangle(0.3f, 0.62f, 0.7f, 0.62f, 0.5f, 0.08f, {0.45f, 0.85f, 1, 1});
}

void speedometer(C& c) {
    c.circle(0.5f, 0.5f, 0.48f, {0.1f, 0.1f, 0.13f, 0.9f});
    c.ring(0.5f, 0.5f, 0.42f, 0.04f, {0.9f, 0.9f, 0.9f, 1});
    for (int i = 0; i <= 8; ++i) {
        // Nine marks cover 270 degrees clockwise in steps of 33.75: mark 0 is at 225 degrees
        // (lower left), mark 4 at 90 (top) and mark 8 at -45 (lower right). A needle laid over
        // this dial has to use the same sweep. Marks 7 and 8 are red.
        const float a = kPi * 1.25f - static_cast<float>(i) * kPi * 1.5f / 8;
        c.line(0.5f + 0.3f * std::cos(a), 0.5f + 0.3f * std::sin(a), 0.5f + 0.37f * std::cos(a),
               0.5f + 0.37f * std::sin(a), 0.025f, i > 6 ? kRed : kWhite);
    }
}

void lockPicture(C& c) {
    // The shackle is a full ring; the body drawn next hides its lower part, so the order makes it
    // look like a bow.
    c.ring(0.5f, 0.62f, 0.16f, 0.07f, {0.8f, 0.8f, 0.85f, 1});
    c.rect(0.25f, 0.15f, 0.75f, 0.58f, {0.8f, 0.8f, 0.85f, 1}, 0.06f);
    c.circle(0.5f, 0.4f, 0.06f, kInk);
}

// 0 draws a wheel, 1 a pair of arrows, and any other number a device with a screen.
void controlCard(C& c, int kind) {
    c.rect(0, 0, 1, 1, {0.2f, 0.3f, 0.45f, 1}, 0.08f);
    if (kind == 0) {
        c.ring(0.5f, 0.5f, 0.3f, 0.08f, kInk);
        c.line(0.22f, 0.5f, 0.78f, 0.5f, 0.06f, kInk);
        c.line(0.5f, 0.5f, 0.5f, 0.22f, 0.06f, kInk);
    } else if (kind == 1) {
        c.triangle(0.12f, 0.5f, 0.38f, 0.7f, 0.38f, 0.3f, kWhite);
        c.triangle(0.88f, 0.5f, 0.62f, 0.7f, 0.62f, 0.3f, kWhite);
    } else {
        c.rect(0.2f, 0.3f, 0.8f, 0.7f, kInk, 0.06f);
        c.rect(0.25f, 0.35f, 0.75f, 0.65f, kSky, 0.03f);
    }
}

}  // namespace

void addInterfaceSprites(Engine& engine) {
    SpriteLibrary& lib = engine.service<SpriteLibrary>();
    // One name stands for the whole set, so a repeated call adds nothing. If avatar_0 is renamed
    // below, this test has to follow, or every call would register all the pictures again.
    if (lib.has("avatar_0")) return;
    lib.add("StudioIntro", 640, 360, studioLogo);
    lib.add("SplashTwo", 640, 360, gameArt);
    lib.add("loading_bus", 256, 128, [](C& c) { bus(c, 0.05f, 0.05f, 0.95f, 0.9f, kYellow); });
    for (int i = 0; i < 6; ++i) {
        // i is captured by value, so each picture keeps its own number however late the library
        // runs the function.
        lib.add("avatar_" + std::to_string(i), 128, 128, [i](C& c) { avatar(c, i); });
        lib.add("flag_" + std::to_string(i), 192, 128, [i](C& c) { flag(c, i); });
    }
    for (int i = 0; i < 4; ++i)
        lib.add("badge_" + std::to_string(i), 128, 128, [i](C& c) { badge(c, i); });
    lib.add("tick", 64, 64, tick);
    lib.add("lock", 64, 64, lockPicture);
    lib.add("wheel_8_segments", 512, 512, spinWheel);
    lib.add("wheel_pointer", 64, 80, pointer);
    lib.add("map_bus", 64, 64, mapBus);
    // The position in this list is the kind that weather draws, so the names must stay in the
    // order sunny, night, rain, snow. The control names below are bound to controlCard's numbers
    // in the same way.
    const char* weathers[] = {"weather_sunny", "weather_night", "weather_rain", "weather_snow"};
    for (int i = 0; i < 4; ++i) lib.add(weathers[i], 256, 256, [i](C& c) { weather(c, i); });
    lib.add("mode_city", 320, 256, [](C& c) { modeCard(c, true); });
    lib.add("mode_offroad", 320, 256, [](C& c) { modeCard(c, false); });
    const char* controls[] = {"control_wheel", "control_arrows", "control_tilt"};
    for (int i = 0; i < 3; ++i) lib.add(controls[i], 192, 160, [i](C& c) { controlCard(c, i); });
    lib.add("steering_wheel", 256, 256, steeringWheel);
    lib.add("pedal_gas", 128, 192, [](C& c) { pedal(c, true); });
    lib.add("pedal_brake", 160, 128, [](C& c) { pedal(c, false); });
    lib.add("arrow_left", 128, 128, [](C& c) { arrow(c, true); });
    lib.add("arrow_right", 128, 128, [](C& c) { arrow(c, false); });
    lib.add("tilt_phone", 256, 160, phone);
    // These names are also what icon compares against, so renaming one here alone would leave an
    // empty plate. Each function holds its own std::string copy of the name.
    for (const char* name : {"pause", "horn", "mirror_left", "mirror_right", "mirror_interior",
                             "music_on", "music_off", "lights_on", "lights_off",
                             "control_change", "skip"})
        lib.add(name, 128, 128, [n = std::string(name)](C& c) { icon(c, n); });
    lib.add("coin", 64, 64, coin);
    lib.add("diamond", 64, 64, diamond);
    lib.add("speedometer", 192, 192, speedometer);
}

}  // namespace bd
