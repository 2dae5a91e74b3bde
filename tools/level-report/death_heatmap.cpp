/*
 * Draws one picture per level: its map with a glow and dots where plays were lost, and a caption
 * strip below. WriteHeatmaps starts a new headless run for each row without an error, takes the
 * map from it and hands map and row to DrawHeatmap. That turns the loss positions into pixels once
 * and uses the same list for the glow, the dots and the caption's count. The layers share one
 * RasterCanvas, so each later one covers what it overlaps.
 */
#include "tools/level-report/death_heatmap.h"

#include <cmath>

#include "app/font.h"
#include "app/map_picture.h"
#include "app/screenshot.h"
#include "engine/runner/headless_runner.h"
#include "game/flow/run_start.h"
#include "tools/level-report/balance_chart.h"

namespace tc {

namespace {

constexpr Rgba kCaptionPaper{24, 26, 31};
constexpr Rgba kCaptionInk{236, 236, 236};
constexpr Rgba kGlow{255, 40, 120};
constexpr Rgba kDotRim{245, 245, 245, 230};
// DrawHeatmap adds this to the map's height as an int while DrawCaption fills it as a float, so it
// should stay a whole number.
constexpr float kCaptionHeight = 64;
constexpr float kTitleSize = 22;
constexpr float kTextSize = 16;
constexpr float kSwatch = 14;
constexpr float kDotRadius = 9;
constexpr float kRimWidth = 2;
// The glow of one loss spreads over a few dots' widths; each further loss there deepens it.
constexpr float kGlowSpread = 22;
// The tint's strength is 0.7 * (1 - exp(-0.5 * density)): about 0.28 at the centre of a single
// loss, 0.44 where two coincide, and below 0.7 however many pile up, so the map still shows
// through.
constexpr float kGlowPerLoss = 0.5f;
constexpr float kStrongestGlow = 0.7f;

struct Loss {
  Vec2 pixel;
  LossCause cause;
};

std::vector<Loss> PlacedLosses(const DrawnMap& map, const LevelRow& row) {
  std::vector<Loss> losses;
  for (const PlayOutcome& play : row.plays) {
    // Losses without a known position are left out, so the list can be shorter than the number of
    // lost plays; DrawCaption tells the reader when it is.
    if (!play.won && play.lostAt) losses.push_back({map.PixelOf(*play.lostAt), play.cause});
  }
  return losses;
}

// The sum of each loss's gaussian, shown as a tint that saturates instead of clipping.
void DrawGlow(RasterCanvas& canvas, int height, const std::vector<Loss>& losses) {
  // One value per map pixel, row by row. The height is the map's and not the canvas's, which keeps
  // the glow off the caption strip.
  std::vector<float> density(static_cast<size_t>(canvas.Width()) * static_cast<size_t>(height), 0);
  // Three spreads are 66 pixels. There a loss's gaussian has fallen to exp(-4.5), about 0.011, so
  // stopping at that distance leaves no visible edge.
  int reach = static_cast<int>(std::ceil(3 * kGlowSpread));
  for (const Loss& loss : losses) {
    int cx = static_cast<int>(std::lround(loss.pixel.x));
    int cy = static_cast<int>(std::lround(loss.pixel.y));
    // Clamping both ranges to the map keeps the index inside `density` for a loss near or beyond
    // the border.
    for (int y = std::max(0, cy - reach); y < std::min(height, cy + reach + 1); ++y) {
      for (int x = std::max(0, cx - reach); x < std::min(canvas.Width(), cx + reach + 1); ++x) {
        Vec2 offset = Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - loss.pixel;
        density[static_cast<size_t>(y) * static_cast<size_t>(canvas.Width()) + static_cast<size_t>(x)] +=
            std::exp(-glm::dot(offset, offset) / (2 * kGlowSpread * kGlowSpread));
      }
    }
  }
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      float d = density[static_cast<size_t>(y) * static_cast<size_t>(canvas.Width()) + static_cast<size_t>(x)];
      // At a density of 0.01 the tint would be under 0.004 strong, so fainter pixels are skipped.
      if (d > 0.01f) canvas.Blend(x, y, kGlow, kStrongestGlow * (1 - std::exp(-kGlowPerLoss * d)));
    }
  }
}

void DrawCaption(RasterCanvas& canvas, float top, const LevelRow& row, size_t placed) {
  canvas.FillRect(Vec2(0, top), Vec2(static_cast<float>(canvas.Width()), kCaptionHeight), kCaptionPaper);
  LevelSummary summary = Summarize(row.plays);
  int lost = summary.plays - summary.wins;
  std::string title =
      LevelFileStem(row.level) + ": " + std::to_string(lost) + " of " + std::to_string(summary.plays) + " plays lost";
  // With 5 plays lost and 3 placed, the title ends in "3 of them where the trace told", which
  // explains why there are fewer dots than losses.
  if (static_cast<int>(placed) != lost) title += ", " + std::to_string(placed) + " of them where the trace told";
  canvas.Text(Vec2(12, top + 26), title, {kTitleSize, kCaptionInk});
  Vec2 at(12, top + 38);
  for (int cause = 0; cause < kLossCauseCount; ++cause) {
    int count = summary.losses[static_cast<size_t>(cause)];
    if (count == 0) continue;
    std::string text = std::string(LossCauseName(static_cast<LossCause>(cause))) + " " + std::to_string(count);
    // Rimmed as the dots are, so a dark cause shows on the dark caption.
    canvas.FillRect(at - kRimWidth, Vec2(kSwatch + 2 * kRimWidth), kDotRim);
    canvas.FillRect(at, Vec2(kSwatch), LossCauseColour(static_cast<LossCause>(cause)));
    canvas.Text(at + Vec2(kSwatch + 5, kSwatch - 1), text, {kTextSize, kCaptionInk});
    // The next cause starts after the swatch, its gap of 5, the text as measured at the size it
    // was drawn, and 18 pixels of space.
    at.x += kSwatch + 5 + canvas.TextWidth(text, kTextSize) + 18;
  }
}

}  // namespace

RasterCanvas DrawHeatmap(const DrawnMap& map, const LevelRow& row, const Font& font) {
  RasterCanvas canvas(map.width, map.height + static_cast<int>(kCaptionHeight), kCaptionPaper, font);
  canvas.Paste(0, 0, map.width, map.height, map.rgba);
  std::vector<Loss> losses = PlacedLosses(map, row);
  DrawGlow(canvas, map.height, losses);
  for (const Loss& loss : losses) {
    // The rim is a larger disc of radius 11 drawn first; the coloured disc of radius 9 over it
    // leaves a ring 2 pixels wide. Drawing both per loss keeps overlapping dots apart.
    canvas.Disc(loss.pixel, kDotRadius + kRimWidth, kDotRim);
    canvas.Disc(loss.pixel, kDotRadius, LossCauseColour(loss.cause));
  }
  DrawCaption(canvas, static_cast<float>(map.height), row, losses.size());
  return canvas;
}

bool WriteHeatmaps(const std::filesystem::path& folder, const std::filesystem::path& assets,
                   const std::vector<LevelRow>& rows, const Font& font, std::ostream& err) {
  bool allWritten = true;
  int written = 0;
  for (const LevelRow& row : rows) {
    // A row with an error is passed over without a message and does not turn the result false.
    if (!row.error.empty()) continue;
    RunnerOptions options;
    options.assetsFolder = assets;
    // Each level gets a runner of its own, which lives only for this turn of the loop.
    HeadlessRunner runner(options);
    std::string error;
    std::optional<DrawnMap> map;
    // `map` stays empty when either the start or the drawing fails, and both are given the same
    // `error` to report through.
    if (StartRun(runner.GetEngine(), row.level, &error)) map = DrawMapFromAbove(runner, error);
    std::filesystem::path file = folder / (LevelFileStem(row.level) + ".png");
    if (map) {
      RasterCanvas canvas = DrawHeatmap(*map, row, font);
      if (WritePng(file, canvas.Width(), canvas.Height(), canvas.Pixels(), nullptr)) {
        ++written;
        // Success leaves here, so what follows the block is the shared path for a map that could
        // not be drawn and a file that could not be written.
        continue;
      }
      error = "cannot write " + file.string();
    }
    err << "level-report: no heatmap of " << row.level << ": " << error << "\n";
    allWritten = false;
  }
  err << "level-report: wrote " << written << (written == 1 ? " heatmap" : " heatmaps") << " in " << folder.string()
      << "\n";
  return allWritten;
}

}  // namespace tc
