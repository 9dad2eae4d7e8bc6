#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bd {

// The interface's font rasterised once into an 8-bit coverage atlas (stb_truetype):
// Latin letters with their accents, punctuation and the few symbols the interface shows.
// Measures and lays out text at any size from the one bake; a character the atlas lacks
// is drawn as '?'. Knows nothing of GL: the painter uploads `pixels`.
class GlyphAtlas {
  public:
    struct Glyph {
        float u0, v0, u1, v1;       // in the atlas, 0 to 1, v down
        float x0, y0, x1, y1;       // box from the pen, at the bake size, y down
        float advance;
    };
    struct Quad {
        float x0, y0, x1, y1;  // screen pixels, y up
        float u0, v0, u1, v1;
    };

    static constexpr int kSize = 1024;
    static constexpr float kBakeSize = 56;

    // False (and an empty atlas) when the font file cannot be read.
    bool load(const std::string& fontPath);
    bool loaded() const { return !glyphs_.empty(); }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    float width(std::string_view utf8, float size) const;
    float ascent(float size) const { return ascent_ * size / kBakeSize; }
    float lineHeight(float size) const { return lineGap_ * size / kBakeSize; }
    // Quads of a line whose baseline starts at (x, y).
    void quads(std::string_view utf8, float x, float y, float size, std::vector<Quad>& out) const;

  private:
    const Glyph* glyph(std::uint32_t codepoint) const;

    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint32_t, Glyph> glyphs_;
    float ascent_ = 0, lineGap_ = 0;
};

// The code points of a UTF-8 text; a malformed byte reads as U+FFFD.
std::vector<std::uint32_t> decodeUtf8(std::string_view utf8);

// Breaks a text into lines no wider than maxWidth at this size, at spaces where it can.
std::vector<std::string> wrapText(const GlyphAtlas& atlas, std::string_view utf8, float size,
                                  float maxWidth);

}  // namespace bd
