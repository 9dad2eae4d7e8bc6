/*
 * Turns a font file into one coverage bitmap plus a table of glyph boxes and advances, then
 * measures, places and wraps text from that table. load() has to succeed first: until then the
 * table is empty, so widths are 0 and no quads come out. Text passes through decodeUtf8() and
 * glyph() both when measured and when placed, so the two agree on its length. Lengths are stored
 * at the bake size and scaled by size / kBakeSize on use. wrapText() keeps no state and relies on
 * width() to choose its breaks.
 */
#include "platform/window/GlyphAtlas.h"

#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace bd {

namespace {
// A run of count code points from first: {32, 95} covers 32 to 126, which includes the '?' that
// glyph() falls back on.
struct Range {
    std::uint32_t first, count;
};
// Latin-1 and Latin Extended-A, dashes, quotes and the ellipsis, the euro, arrows, ticks
// and crosses, play and star.
constexpr Range kRanges[] = {{32, 95},    {160, 224},  {0x2013, 20}, {0x20AC, 1},
                             {0x2190, 4}, {0x2713, 3}, {0x25B6, 1},  {0x2605, 1}};
}  // namespace

std::vector<std::uint32_t> decodeUtf8(std::string_view s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text is malformed; testing this here keeps the loop
        // below from reading past the end.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload, and each further byte adds six bits: E2 82 AC
        // gives 2, then 130, then 8364 (0x20AC).
        std::uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Stepping one byte, not the whole sequence, lets a valid character that follows a
            // broken lead byte still be read.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

bool GlyphAtlas::load(const std::string& fontPath) {
    // Cleared first, so a load that fails early leaves loaded() false even after an earlier
    // success.
    glyphs_.clear();
    std::ifstream in(fontPath, std::ios::binary);
    if (!in) return false;
    std::vector<unsigned char> font((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (font.empty() || !stbtt_InitFont(&info, font.data(), 0)) return false;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    ascent_ = static_cast<float>(ascent) * scale;
    // The font's descent is negative below the baseline, so subtracting it adds to the height.
    lineGap_ = static_cast<float>(ascent - descent + gap) * scale;

    pixels_.assign(static_cast<std::size_t>(kSize) * kSize, 0);
    stbtt_pack_context pack;
    // Two pixels between glyphs: with one, a scaled-down glyph picked up its neighbour's edge
    // (the stroke of "l" beside every "k").
    if (!stbtt_PackBegin(&pack, pixels_.data(), kSize, kSize, 0, 2, nullptr)) return false;
    stbtt_PackSetOversampling(&pack, 1, 1);
    for (const Range& r : kRanges) {
        std::vector<stbtt_packedchar> chars(r.count);
        if (!stbtt_PackFontRange(&pack, font.data(), 0, kBakeSize, static_cast<int>(r.first),
                                 static_cast<int>(r.count), chars.data()))
            continue;  // what did not fit is drawn as '?'
        for (std::uint32_t i = 0; i < r.count; ++i) {
            const stbtt_packedchar& c = chars[i];
            // An entry with neither box nor advance stays out of the table, so glyph() answers '?'
            // for it. A space has no box but does advance, so it is kept.
            if (c.x1 == c.x0 && c.xadvance == 0) continue;
            const float inv = 1.0f / kSize;
            glyphs_[r.first + i] = Glyph{c.x0 * inv, c.y0 * inv, c.x1 * inv, c.y1 * inv,
                                         c.xoff, c.yoff, c.xoff2, c.yoff2, c.xadvance};
        }
    }
    stbtt_PackEnd(&pack);
    return !glyphs_.empty();
}

const GlyphAtlas::Glyph* GlyphAtlas::glyph(std::uint32_t cp) const {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return &it->second;
    if (auto it = glyphs_.find('?'); it != glyphs_.end()) return &it->second;
    return nullptr;
}

float GlyphAtlas::width(std::string_view utf8, float size) const {
    float w = 0;
    for (std::uint32_t cp : decodeUtf8(utf8)) {
        if (const Glyph* g = glyph(cp)) w += g->advance;
    }
    return w * size / kBakeSize;
}

void GlyphAtlas::quads(std::string_view utf8, float x, float y, float size,
                       std::vector<Quad>& out) const {
    const float k = size / kBakeSize;
    float pen = x;
    for (std::uint32_t cp : decodeUtf8(utf8)) {
        const Glyph* g = glyph(cp);
        if (!g) continue;
        if (g->x1 > g->x0) {
            // Glyph boxes run y down and the screen y up, hence the subtraction and v1 at the
            // bottom. With y = 100, k = 0.5 and a box from -40 to 0, the quad spans 100 to 120.
            out.push_back({pen + g->x0 * k, y - g->y1 * k, pen + g->x1 * k, y - g->y0 * k, g->u0,
                           g->v1, g->u1, g->v0});
        }
        pen += g->advance * k;
    }
}

std::vector<std::string> wrapText(const GlyphAtlas& atlas, std::string_view text, float size,
                                  float maxWidth) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The <= gives an empty text one empty line, and a text ending in a newline a last empty one.
    while (start <= text.size()) {
        const std::size_t newline = text.find('\n', start);
        const std::string_view paragraph =
            text.substr(start, newline == std::string_view::npos ? std::string_view::npos
                                                                  : newline - start);
        std::string line;
        std::size_t i = 0;
        while (i <= paragraph.size()) {
            std::size_t space = paragraph.find(' ', i);
            if (space == std::string_view::npos) space = paragraph.size();
            const std::string_view word = paragraph.substr(i, space - i);
            const std::string candidate =
                line.empty() ? std::string(word) : line + " " + std::string(word);
            // A word too wide by itself is not split: on an empty line it is taken whole, so that
            // line may exceed maxWidth.
            if (!line.empty() && atlas.width(candidate, size) > maxWidth) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = candidate;
            }
            i = space + 1;
        }
        lines.push_back(line);
        if (newline == std::string_view::npos) break;
        start = newline + 1;
    }
    return lines;
}

}  // namespace bd
