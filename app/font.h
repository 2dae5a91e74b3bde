// Font: DejaVu Sans baked into one atlas with stb_truetype, and text laid out as glyph quads.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace tc {

// One glyph's rectangle at a given line height: position relative to the start of the line's
// baseline (x right, y up), and its place in the atlas (0 to 1, v down).
struct GlyphQuad {
  Vec2 min{0};
  Vec2 max{0};
  Vec2 uvMin{0};
  Vec2 uvMax{0};
};

class Font {
 public:
  // Null, with the reason in `error`, when no font file can be read.
  static std::unique_ptr<Font> Load(std::string* error);
  // The Debian font files tried, in order.
  static std::vector<std::string> Candidates();

  int AtlasSize() const { return kAtlasSize; }
  // One byte of coverage a texel, AtlasSize() squared.
  const std::vector<std::uint8_t>& Atlas() const { return _atlas; }

  // Glyphs of one line (no line breaks) at `lineHeight`; characters the atlas lacks show as '?'.
  // Returns the line's advance width.
  float LayOutLine(std::string_view utf8, float lineHeight, std::vector<GlyphQuad>& out) const;
  // The baseline's height above the bottom of a line, as a fraction of the line height.
  float BaselineFraction() const { return _baselineFraction; }

 private:
  // A packed glyph as stb_truetype places it: atlas texels and offsets at the baked height.
  struct Glyph {
    float x0, y0, x1, y1;
    float xoff, yoff, xoff2, yoff2;
    float xadvance;
  };
  static constexpr int kAtlasSize = 1024;
  static constexpr float kBakedHeight = 48;

  const Glyph* Find(std::uint32_t codepoint) const;

  std::vector<std::uint8_t> _atlas;
  std::vector<Glyph> _glyphs;
  std::vector<std::uint32_t> _codepoints;
  float _baselineFraction = 0.25f;
};

// The code point of UTF-8 `text` that starts at byte `i`, moving `i` past it; a malformed byte reads
// as U+FFFD and decoding goes on after it. Needs `i` < `text.size()`.
std::uint32_t NextCodepoint(std::string_view text, size_t& i);

}  // namespace tc
