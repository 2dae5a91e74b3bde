/*
 * Two drawing surfaces take the same calls: RasterCanvas blends shapes into RGBA pixels, and
 * SvgCanvas appends elements to a body that Document wraps. On the raster side a rectangle, line,
 * disc or glyph is a function giving the covered share of a pixel; Cover runs it over a box of
 * pixels and Blend mixes in the colour. Both surfaces count y downwards and paint in call order.
 * Text is measured with the font on one and estimated on the other, so legend rows and cut names
 * can differ between the formats.
 */
#include "tools/level-report/chart_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/font.h"

namespace tc {

namespace {

// Glyphs are baked much larger than chart texts, so each pixel averages this many samples a side.
constexpr int kTextSamples = 4;
// A font's em is a little smaller than its line: DejaVu's ascent to descent is 1.16 em.
constexpr float kEmPerLine = 0.86f;
// DejaVu Sans's average advance, in ems, for estimating SVG text widths.
constexpr float kAverageAdvance = 0.58f;

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Clamping `t` makes points beyond an end measure to that end, which gives lines round caps: from
// (0,0) to (10,0), the point (13,4) is 5 away. A segment without length counts as the point
// `from`.
float DistanceToSegment(Vec2 point, Vec2 from, Vec2 to) {
  Vec2 along = to - from;
  // This is the squared length, which turns the dot product below into a share of the segment.
  float length = glm::dot(along, along);
  float t = length > 0 ? Clamp01(glm::dot(point - from, along) / length) : 0;
  return glm::length(point - (from + t * along));
}

// Bilinear coverage (0 to 1) of the font atlas at a texel position.
float AtlasCoverage(const Font& font, Vec2 texel) {
  int size = font.AtlasSize();
  // Texel centres lie at halves, so after this shift the whole part names the upper left of the
  // four neighbours. Position 3.5 becomes 3 with no remainder and reads that column alone.
  Vec2 at = texel - 0.5f;
  // A bare cast would round towards zero; -0.3 has to become -1 for the weights to stay between 0
  // and 1.
  int x0 = static_cast<int>(std::floor(at.x));
  int y0 = static_cast<int>(std::floor(at.y));
  Vec2 f = at - Vec2(static_cast<float>(x0), static_cast<float>(y0));
  auto texelAt = [&](int x, int y) -> float {
    // Neighbours beyond the atlas count as empty, so glyphs at its border fade out without reading
    // past the array.
    if (x < 0 || y < 0 || x >= size || y >= size) return 0;
    return font.Atlas()[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] / 255.0f;
  };
  float top = texelAt(x0, y0) * (1 - f.x) + texelAt(x0 + 1, y0) * f.x;
  float bottom = texelAt(x0, y0 + 1) * (1 - f.x) + texelAt(x0 + 1, y0 + 1) * f.x;
  return top * (1 - f.y) + bottom * f.y;
}

// How far the text's start lies before its anchor point, along the baseline.
float AnchorShift(TextAnchor anchor, float advance) {
  switch (anchor) {
    case TextAnchor::Start:
      return 0;
    case TextAnchor::Middle:
      return advance / 2;
    case TextAnchor::End:
      return advance;
  }
  return 0;
}

std::string Number(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
  return text;
}

// `fill="rgb(…)"` with its opacity when it has one; `attribute` is "fill" or "stroke".
std::string Paint(const char* attribute, Rgba colour) {
  std::string paint = std::string(attribute) + "=\"rgb(" + std::to_string(colour.r) + "," + std::to_string(colour.g) +
                      "," + std::to_string(colour.b) + ")\"";
  // Number keeps one decimal, so opacity comes in tenths: an alpha of 128 is written as 0.5.
  if (colour.a < 255) paint += " " + std::string(attribute) + "-opacity=\"" + Number(colour.a / 255.0f) + "\"";
  return paint;
}

const char* AnchorName(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::Start:
      return "start";
    case TextAnchor::Middle:
      return "middle";
    case TextAnchor::End:
      return "end";
  }
  return "start";
}

// The first byte's high bits tell the length and each further byte carries six bits. U+2026, the
// ellipsis, takes the three-byte branch and becomes E2 80 A6.
std::string Utf8(std::uint32_t codepoint) {
  std::string bytes;
  if (codepoint < 0x80) {
    bytes += static_cast<char>(codepoint);
  } else if (codepoint < 0x800) {
    bytes += static_cast<char>(0xC0 | (codepoint >> 6));
    bytes += static_cast<char>(0x80 | (codepoint & 0x3F));
  } else if (codepoint < 0x10000) {
    bytes += static_cast<char>(0xE0 | (codepoint >> 12));
    bytes += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (codepoint & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (codepoint >> 18));
    bytes += static_cast<char>(0x80 | ((codepoint >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((codepoint >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (codepoint & 0x3F));
  }
  return bytes;
}

size_t Codepoints(std::string_view utf8) {
  size_t count = 0;
  // NextCodepoint moves `i` on itself, so the loop header only counts.
  for (size_t i = 0; i < utf8.size(); ++count) NextCodepoint(utf8, i);
  return count;
}

}  // namespace

RasterCanvas::RasterCanvas(int width, int height, Rgba background, const Font& font)
    : _width(width), _height(height), _font(font) {
  _pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (size_t i = 0; i < _pixels.size(); i += 4) {
    _pixels[i] = background.r;
    _pixels[i + 1] = background.g;
    _pixels[i + 2] = background.b;
    // Pixels start opaque whatever the background's alpha, and Blend leaves this channel alone;
    // only Paste can change it.
    _pixels[i + 3] = 255;
  }
}

// Copies pixels with their alpha and without blending, and skips what falls outside the picture.
// `rgba` must hold width * height * 4 bytes in rows from the top.
void RasterCanvas::Paste(int x, int y, int width, int height, const std::vector<std::uint8_t>& rgba) {
  for (int row = 0; row < height; ++row) {
    if (y + row < 0 || y + row >= _height) continue;
    for (int column = 0; column < width; ++column) {
      if (x + column < 0 || x + column >= _width) continue;
      size_t from = (static_cast<size_t>(row) * static_cast<size_t>(width) + static_cast<size_t>(column)) * 4;
      size_t to = (static_cast<size_t>(y + row) * static_cast<size_t>(_width) + static_cast<size_t>(x + column)) * 4;
      std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(from), 4,
                  _pixels.begin() + static_cast<std::ptrdiff_t>(to));
    }
  }
}

void RasterCanvas::Blend(int x, int y, Rgba colour, float coverage) {
  // The test comes before the casts to size_t, where a negative coordinate would turn into a huge
  // index.
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  // Coverage and the colour's own opacity multiply. Half coverage of an opaque 33 on a white 255
  // gives 255 - 222 * 0.5 = 144.
  float alpha = Clamp01(coverage) * colour.a / 255.0f;
  if (alpha <= 0) return;
  std::uint8_t* pixel = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
  const std::uint8_t channels[3] = {colour.r, colour.g, colour.b};
  for (int c = 0; c < 3; ++c)
    pixel[c] = static_cast<std::uint8_t>(std::lround(pixel[c] + (channels[c] - pixel[c]) * alpha));
}

template <typename Coverage>
void RasterCanvas::Cover(Vec2 lower, Vec2 upper, Rgba colour, const Coverage& coverage) {
  // The box only limits which pixels are asked; `coverage` decides the shape. A box too small
  // would cut the shape off, one too large only costs time, and one wholly outside the picture
  // leaves the loops empty.
  int x0 = std::max(0, static_cast<int>(std::floor(lower.x)));
  int y0 = std::max(0, static_cast<int>(std::floor(lower.y)));
  int x1 = std::min(_width - 1, static_cast<int>(std::ceil(upper.x)));
  int y1 = std::min(_height - 1, static_cast<int>(std::ceil(upper.y)));
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      Blend(x, y, colour, coverage(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)));
    }
  }
}

void RasterCanvas::FillRect(Vec2 corner, Vec2 size, Rgba colour) {
  Vec2 upper = corner + size;
  // The share of each pixel the rectangle covers, so its edges stay crisp at any position.
  Cover(corner, upper, colour, [&](Vec2 centre) {
    // The overlap of the pixel's one-wide span with the rectangle, negative when they are apart. A
    // left edge at 10.25 gives pixel 10 a share of 0.75.
    float across = std::min(upper.x, centre.x + 0.5f) - std::max(corner.x, centre.x - 0.5f);
    float down = std::min(upper.y, centre.y + 0.5f) - std::max(corner.y, centre.y - 0.5f);
    return Clamp01(across) * Clamp01(down);
  });
}

void RasterCanvas::Line(Vec2 from, Vec2 to, float width, Rgba colour) {
  float half = width / 2;
  // The box reaches one pixel past the stroke to take in its soft edge. Coverage falls from 1 to 0
  // within a pixel: at width 2, distances of 0.5, 1 and 1.5 give 1, 0.5 and 0.
  Cover(glm::min(from, to) - (half + 1), glm::max(from, to) + (half + 1), colour,
        [&](Vec2 centre) { return Clamp01(half + 0.5f - DistanceToSegment(centre, from, to)); });
}

void RasterCanvas::Disc(Vec2 centre, float radius, Rgba colour) {
  // The same soft edge as a line's, measured from the centre.
  Cover(centre - (radius + 1), centre + (radius + 1), colour,
        [&](Vec2 pixel) { return Clamp01(radius + 0.5f - glm::length(pixel - centre)); });
}

void RasterCanvas::Text(Vec2 point, std::string_view utf8, const TextStyle& style) {
  std::vector<GlyphQuad> quads;
  // LayOutLine fills `quads` and returns the advance, from which the anchor's shift follows.
  float shift = AnchorShift(style.anchor, _font.LayOutLine(utf8, style.size, quads));
  float radians = glm::radians(style.degrees);
  // Along the baseline, and up from it, in the picture's y-down pixels.
  Vec2 along(std::cos(radians), std::sin(radians));
  // At 0 degrees this is (0, -1). At -90 the baseline runs up the picture and `up` points left, as
  // the axis names need.
  Vec2 up(std::sin(radians), -std::cos(radians));
  auto toPicture = [&](Vec2 text) { return point + (text.x - shift) * along + text.y * up; };
  float atlas = static_cast<float>(_font.AtlasSize());
  for (const GlyphQuad& quad : quads) {
    // Starts inside out, so the first corner replaces both bounds.
    Vec2 lower(1e9f), upper(-1e9f);
    // All four corners are needed, since on turned text any of them can be the outermost.
    for (Vec2 corner : {quad.min, quad.max, Vec2(quad.min.x, quad.max.y), Vec2(quad.max.x, quad.min.y)}) {
      lower = glm::min(lower, toPicture(corner));
      upper = glm::max(upper, toPicture(corner));
    }
    Vec2 extent = quad.max - quad.min;
    Cover(lower, upper, style.colour, [&](Vec2 centre) {
      float sum = 0;
      for (int sy = 0; sy < kTextSamples; ++sy) {
        for (int sx = 0; sx < kTextSamples; ++sx) {
          // Spreads the samples evenly around the pixel's centre, from -0.375 to 0.375 on each
          // axis.
          Vec2 offset = Vec2(static_cast<float>(sx) + 0.5f, static_cast<float>(sy) + 0.5f) / float(kTextSamples) - 0.5f;
          Vec2 d = centre + offset - point;
          // Undoes toPicture: `along` and `up` are perpendicular and of length one, so dot
          // products give back the position in the layout.
          Vec2 text(glm::dot(d, along) + shift, glm::dot(d, up));
          // Share of the way across the glyph, and down it from its top.
          Vec2 share((text.x - quad.min.x) / extent.x, (quad.max.y - text.y) / extent.y);
          // Samples off the glyph add nothing but still count among the 16, which softens its
          // border.
          if (share.x < 0 || share.x > 1 || share.y < 0 || share.y > 1) continue;
          sum += AtlasCoverage(_font, (quad.uvMin + share * (quad.uvMax - quad.uvMin)) * atlas);
        }
      }
      return sum / (kTextSamples * kTextSamples);
    });
  }
}

// Uses the same layout as Text, so the measured width is the drawn one.
float RasterCanvas::TextWidth(std::string_view utf8, float size) const {
  std::vector<GlyphQuad> quads;
  return _font.LayOutLine(utf8, size, quads);
}

SvgCanvas::SvgCanvas(int width, int height, Rgba background) : _width(width), _height(height) {
  // An SVG has no background of its own, so a rectangle of full size goes first, beneath
  // everything drawn later.
  FillRect(Vec2(0), Vec2(static_cast<float>(width), static_cast<float>(height)), background);
}

// Leaves the body as it is, so it can be called repeatedly and holds what has been drawn so far.
std::string SvgCanvas::Document() const {
  std::string size = "width=\"" + std::to_string(_width) + "\" height=\"" + std::to_string(_height) + "\"";
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + size + " viewBox=\"0 0 " + std::to_string(_width) + " " +
         std::to_string(_height) + "\" font-family=\"DejaVu Sans, sans-serif\">\n" + _body + "</svg>\n";
}

void SvgCanvas::FillRect(Vec2 corner, Vec2 size, Rgba colour) {
  _body += "<rect x=\"" + Number(corner.x) + "\" y=\"" + Number(corner.y) + "\" width=\"" + Number(size.x) +
           "\" height=\"" + Number(size.y) + "\" " + Paint("fill", colour) + "/>\n";
}

void SvgCanvas::Line(Vec2 from, Vec2 to, float width, Rgba colour) {
  _body += "<line x1=\"" + Number(from.x) + "\" y1=\"" + Number(from.y) + "\" x2=\"" + Number(to.x) + "\" y2=\"" +
           Number(to.y) + "\" stroke-width=\"" + Number(width) + "\" " + Paint("stroke", colour) + "/>\n";
}

void SvgCanvas::Disc(Vec2 centre, float radius, Rgba colour) {
  _body += "<circle cx=\"" + Number(centre.x) + "\" cy=\"" + Number(centre.y) + "\" r=\"" + Number(radius) + "\" " +
           Paint("fill", colour) + "/>\n";
}

void SvgCanvas::Text(Vec2 point, std::string_view utf8, const TextStyle& style) {
  std::string at = "x=\"" + Number(point.x) + "\" y=\"" + Number(point.y) + "\"";
  std::string turn;
  if (style.degrees != 0)
    turn = " transform=\"rotate(" + Number(style.degrees) + " " + Number(point.x) + " " + Number(point.y) + ")\"";
  // The size is converted from line height to em, 15 becoming 12.9, to match the raster text.
  // Alignment is left to the viewer through text-anchor.
  _body += "<text " + at + turn + " font-size=\"" + Number(style.size * kEmPerLine) + "\" text-anchor=\"" +
           AnchorName(style.anchor) + "\" " + Paint("fill", style.colour) + ">" + XmlEscaped(utf8) + "</text>\n";
}

// No font is at hand here, so each code point counts as an average letter: 10 of them at size 15
// come to about 74.8.
float SvgCanvas::TextWidth(std::string_view utf8, float size) const {
  return static_cast<float>(Codepoints(utf8)) * size * kEmPerLine * kAverageAdvance;
}

std::string XmlEscaped(std::string_view text) {
  std::string escaped;
  for (size_t i = 0; i < text.size();) {
    // Advances `i`, which is why the loop header does not.
    std::uint32_t codepoint = NextCodepoint(text, i);
    // XML has no place for control characters, nor for a text that is not UTF-8.
    if (codepoint < 0x20 && codepoint != '\t') codepoint = 0xFFFD;
    switch (codepoint) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        // Quotes are escaped as well, so the result also fits inside a double-quoted attribute.
        escaped += "&quot;";
        break;
      default:
        escaped += Utf8(codepoint);
    }
  }
  return escaped;
}

}  // namespace tc
