// ChartCanvas: the few shapes the report's pictures are drawn with — rectangles, lines, discs and
// text — on a raster of pixels (for PNG files) or as SVG, so one layout serves both.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace tc {

class Font;

struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;
};

enum class TextAnchor { Start, Middle, End };

struct TextStyle {
  // Line height in pixels.
  float size = 14;
  Rgba colour;
  // Which end of the text sits at its point.
  TextAnchor anchor = TextAnchor::Start;
  // Clockwise, about the text's point.
  float degrees = 0;
};

// Coordinates are pixels from the top-left corner, y down.
class ChartCanvas {
 public:
  virtual ~ChartCanvas() = default;

  virtual void FillRect(Vec2 corner, Vec2 size, Rgba colour) = 0;
  virtual void Line(Vec2 from, Vec2 to, float width, Rgba colour) = 0;
  virtual void Disc(Vec2 centre, float radius, Rgba colour) = 0;
  // One line of UTF-8 text whose baseline starts, centres or ends at `point`.
  virtual void Text(Vec2 point, std::string_view utf8, const TextStyle& style) = 0;
  // How wide a text runs, for laying out what follows it.
  virtual float TextWidth(std::string_view utf8, float size) const = 0;
};

// Pixels, blended as each shape is drawn; texts in the game's own font.
class RasterCanvas final : public ChartCanvas {
 public:
  RasterCanvas(int width, int height, Rgba background, const Font& font);

  int Width() const { return _width; }
  int Height() const { return _height; }
  // RGBA, top row first.
  const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
  // Copies an RGBA picture (top row first) in, its top-left corner at `x`, `y`.
  void Paste(int x, int y, int width, int height, const std::vector<std::uint8_t>& rgba);

  // Mixes `colour` into one pixel by `coverage` (0 to 1) times its own alpha.
  void Blend(int x, int y, Rgba colour, float coverage);

  void FillRect(Vec2 corner, Vec2 size, Rgba colour) override;
  void Line(Vec2 from, Vec2 to, float width, Rgba colour) override;
  void Disc(Vec2 centre, float radius, Rgba colour) override;
  void Text(Vec2 point, std::string_view utf8, const TextStyle& style) override;
  float TextWidth(std::string_view utf8, float size) const override;

 private:
  // Calls `coverage(centre of pixel)` over the pixels of a box and blends what it returns.
  template <typename Coverage>
  void Cover(Vec2 lower, Vec2 upper, Rgba colour, const Coverage& coverage);

  int _width;
  int _height;
  std::vector<std::uint8_t> _pixels;
  const Font& _font;
};

// An SVG document; texts are left to the viewer's sans-serif font.
class SvgCanvas final : public ChartCanvas {
 public:
  SvgCanvas(int width, int height, Rgba background);

  // The whole document so far, closed.
  std::string Document() const;

  void FillRect(Vec2 corner, Vec2 size, Rgba colour) override;
  void Line(Vec2 from, Vec2 to, float width, Rgba colour) override;
  void Disc(Vec2 centre, float radius, Rgba colour) override;
  void Text(Vec2 point, std::string_view utf8, const TextStyle& style) override;
  float TextWidth(std::string_view utf8, float size) const override;

 private:
  int _width;
  int _height;
  std::string _body;
};

// `text` with XML's special characters written as entities.
std::string XmlEscaped(std::string_view text);

}  // namespace tc
