/*
 * Bakes the first readable candidate font into an atlas at one height, then lays out lines by
 * decoding UTF-8, looking up each glyph and scaling its offsets. `_glyphs` and `_codepoints` run
 * in parallel: an index found in one is used in the other. Load fills both and the rest only reads
 * them.
 */
#include "app/font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <stb_rect_pack.h>
#include <stb_truetype.h>

namespace tc {

namespace {

// What the game's texts use: Latin with its accents, Cyrillic, and a few signs.
struct Range {
  // The ranges rise and do not overlap; Find's binary search depends on that when one is added.
  std::uint32_t first;
  int count;
};
// The symbols are the lose screen's cause icons: skull, sad face, crown, swords, cross, blast, arrow.
constexpr Range kRanges[] = {{32, 95},    {160, 96},   {0x400, 96}, {0x2010, 24}, {0x20BD, 1}, {0x2620, 1}, {0x2639, 1},
                             {0x265B, 1}, {0x2694, 1}, {0x2716, 1}, {0x2739, 1},  {0x27B6, 1}, {0xFFFD, 1}};

std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return {};
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(stream), {});
}

}  // namespace

std::uint32_t NextCodepoint(std::string_view text, size_t& i) {
  auto byte = static_cast<unsigned char>(text[i]);
  // The lead byte's top bits tell how many bytes follow: 0xD0 >> 5 is 6, so one more; 0x90, a
  // stray continuation byte, fits no case and gives -1.
  int extra = byte < 0x80 ? 0 : (byte >> 5) == 6 ? 1 : (byte >> 4) == 14 ? 2 : (byte >> 3) == 30 ? 3 : -1;
  // Is the sequence malformed, or cut short by the end of the text?
  if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask strips the length bits. For 0xD0 0x96 it leaves 0x10; shifted by 6 and joined with
  // 0x16, that makes 0x416.
  std::uint32_t codepoint = extra == 0 ? byte : byte & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
    // A byte that does not continue the sequence starts the next one.
    if ((next & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    codepoint = (codepoint << 6) | (next & 0x3F);
  }
  i += static_cast<size_t>(extra) + 1;
  return codepoint;
}

std::vector<std::string> Font::Candidates() {
  return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/TTF/DejaVuSans.ttf",
          "/usr/share/fonts/dejavu/DejaVuSans.ttf"};
}

std::unique_ptr<Font> Font::Load(std::string* error) {
  std::vector<unsigned char> data;
  for (const std::string& candidate : Candidates()) {
    data = ReadFile(candidate);
    // An empty file counts as unreadable, and the next candidate is tried.
    if (!data.empty()) break;
  }
  if (data.empty()) {
    if (error) *error = "no DejaVu Sans font found (install fonts-dejavu-core); texts are not drawn";
    return nullptr;
  }
  auto font = std::unique_ptr<Font>(new Font());
  font->_atlas.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
  stbtt_pack_context pack;
  // Two texels between glyphs keep a filtered sample at one's edge from picking up its neighbour.
  if (!stbtt_PackBegin(&pack, font->_atlas.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr)) {
    if (error) *error = "the font atlas could not be set up";
    return nullptr;
  }
  // Glyphs are stored at twice the detail each way, while their offsets and advances stay in units
  // of the baked height.
  stbtt_PackSetOversampling(&pack, 2, 2);
  for (const Range& range : kRanges) {
    std::vector<stbtt_packedchar> packed(static_cast<size_t>(range.count));
    if (!stbtt_PackFontRange(&pack, data.data(), 0, kBakedHeight, static_cast<int>(range.first), range.count,
                             packed.data())) {
      // A range that fails to pack is left out whole, so the two lists stay in step and its
      // characters fall back to '?'.
      continue;
    }
    for (int i = 0; i < range.count; ++i) {
      const stbtt_packedchar& p = packed[static_cast<size_t>(i)];
      font->_glyphs.push_back(
          Glyph{float(p.x0), float(p.y0), float(p.x1), float(p.y1), p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance});
      font->_codepoints.push_back(range.first + static_cast<std::uint32_t>(i));
    }
  }
  stbtt_PackEnd(&pack);
  stbtt_fontinfo info;
  if (stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Descent is negative, below the baseline: an ascent of 1900 and a descent of -500 give 500 /
    // 2400, about 0.21. Without usable metrics the default stays.
    if (ascent - descent > 0)
      font->_baselineFraction = static_cast<float>(-descent) / static_cast<float>(ascent - descent);
  }
  if (font->_glyphs.empty()) {
    if (error) *error = "the font file holds none of the glyphs the game needs";
    return nullptr;
  }
  return font;
}

const Font::Glyph* Font::Find(std::uint32_t codepoint) const {
  // Code points were packed in rising order, so a binary search finds them.
  auto found = std::lower_bound(_codepoints.begin(), _codepoints.end(), codepoint);
  if (found == _codepoints.end() || *found != codepoint) return nullptr;
  return &_glyphs[static_cast<size_t>(found - _codepoints.begin())];
}

float Font::LayOutLine(std::string_view utf8, float lineHeight, std::vector<GlyphQuad>& out) const {
  // Glyphs are baked at 48, so a line height of 24 scales them by 0.5. Quads are added to `out`
  // without clearing it.
  const float scale = lineHeight / kBakedHeight;
  float x = 0;
  for (size_t i = 0; i < utf8.size();) {
    std::uint32_t codepoint = NextCodepoint(utf8, i);
    const Glyph* glyph = Find(codepoint);
    if (!glyph) glyph = Find('?');
    // With not even '?' in the atlas, the character is skipped and takes no width.
    if (!glyph) continue;
    const Glyph& p = *glyph;
    GlyphQuad quad;
    // stb measures y downward from the baseline; ours runs up.
    quad.min = Vec2(x + p.xoff * scale, -p.yoff2 * scale);
    quad.max = Vec2(x + p.xoff2 * scale, -p.yoff * scale);
    quad.uvMin = Vec2(p.x0, p.y0) / static_cast<float>(kAtlasSize);
    quad.uvMax = Vec2(p.x1, p.y1) / static_cast<float>(kAtlasSize);
    // A glyph without width in the atlas gives no quad but still moves the pen.
    if (p.x1 > p.x0) out.push_back(quad);
    x += p.xadvance * scale;
  }
  return x;
}

}  // namespace tc
